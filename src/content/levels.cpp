#include "content/levels.h"

namespace hunt::content {

const std::vector<LevelSpec>& mode1Levels() {
    // Three distinct hunts: a few tame deer in the open, one of which bolts round a boulder for the gap in
    // the far fence; tough boars among the pines after a short cutscene; and a large zebra herd spread wide
    // across the savanna between its rocks.
    static const std::vector<LevelSpec> levels = {
        {"Meadow",
         "Deer",
         {0.f, 0.f, -20.f},
         0.f,
         {{"Deer 1", {-6.f, 0.f, 10.f}, 60.f, 2.f},
          {"Deer 2", {4.f, 0.f, 14.f}, 60.f},
          {"Deer 3", {10.f, 0.f, 6.f}, 60.f}},
         0.f,
         "Three deer graze the meadow. Take them all.",
         {80.f, 80.f},
         {{"Boulder", {-3.f, 0.f, 22.f}, {10.f, 2.5f, 2.f}},
          {"Old Oak", {12.f, 0.f, -4.f}, {1.5f, 6.f, 1.5f}},
          {"Hay Bale", {-14.f, 0.f, -8.f}, {3.f, 1.5f, 2.f}},
          // The far fence, too high to jump, with its gap round the failure zone; and on the east side a
          // flat rock a jump gets onto and a log low enough to step over.
          {"Far Fence West", {-23.5f, 0.f, 33.f}, {33.f, 1.5f, 0.2f}},
          {"Far Fence East", {23.5f, 0.f, 33.f}, {33.f, 1.5f, 0.2f}},
          {"Flat Rock", {24.f, 0.f, 6.f}, {4.f, 0.6f, 3.f}},
          {"Fallen Log", {24.f, 0.f, -6.f}, {3.f, 0.3f, 0.4f}}},
         {{0.f, 0.f, 36.f}, {12.f, 3.f, 4.f}},
         {"Clear Day", 1.f, true, {0.75f, 0.82f, 0.9f, 1.f}, 0.005f, {1.f, 1.f, 0.95f, 1.f}, 1.f},
         {},
         // A few sheep graze the near corner, well away from the deer's run for the fence.
         {{"Sheep 1", AnimalKind::Sheep, {-24.f, 0.f, -20.f}},
          {"Sheep 2", AnimalKind::Sheep, {-20.f, 0.f, -24.f}},
          {"Sheep 3", AnimalKind::Sheep, {-27.f, 0.f, -26.f}}},
         {{-24.f, 0.f, -23.f}, 7.f}},
        {"Pine Ridge",
         "Boar",
         {-15.f, 0.f, -15.f},
         45.f,
         {{"Boar 1", {0.f, 0.f, 0.f}, 120.f},
          {"Boar 2", {6.f, 0.f, 8.f}, 120.f},
          {"Boar 3", {-8.f, 0.f, 12.f}, 120.f},
          {"Boar 4", {12.f, 0.f, -4.f}, 120.f}},
         3.f,
         "Boars raid the ridge farms. Four of them, tough hides.",
         {80.f, 80.f},
         {{"Pine 1", {-4.f, 0.f, 4.f}, {1.f, 8.f, 1.f}},
          {"Pine 2", {4.f, 0.f, -3.f}, {1.f, 8.f, 1.f}},
          {"Pine 3", {9.f, 0.f, 12.f}, {1.f, 8.f, 1.f}},
          {"Pine 4", {-12.f, 0.f, 0.f}, {1.f, 8.f, 1.f}},
          {"Fallen Trunk", {2.f, 0.f, 18.f}, {12.f, 1.f, 1.f}}},
         {{30.f, 0.f, 30.f}, {6.f, 3.f, 6.f}},
         {"Overcast", 0.5f, true, {0.55f, 0.6f, 0.58f, 1.f}, 0.03f, {0.75f, 0.8f, 0.78f, 1.f}, 0.8f}},
        {"Savanna Dusk",
         "Zebra",
         {0.f, 0.f, -30.f},
         0.f,
         {{"Zebra 1", {-20.f, 0.f, 5.f}, 90.f},
          {"Zebra 2", {-10.f, 0.f, 15.f}, 90.f},
          {"Zebra 3", {0.f, 0.f, 25.f}, 90.f},
          {"Zebra 4", {10.f, 0.f, 15.f}, 90.f},
          {"Zebra 5", {20.f, 0.f, 5.f}, 90.f}},
         0.f,
         "A zebra herd crosses at dusk. Five to bring home.",
         {90.f, 90.f},
         {{"Kopje", {-5.f, 0.f, 0.f}, {6.f, 3.f, 5.f}},
          {"Termite Mound", {15.f, 0.f, -10.f}, {2.f, 2.5f, 2.f}},
          {"Acacia", {-25.f, 0.f, 20.f}, {1.f, 5.f, 1.f}}},
         {{0.f, 0.f, 42.f}, {20.f, 3.f, 4.f}},
         {"Dusk", 2.f, false, {0.9f, 0.6f, 0.4f, 1.f}, 0.01f, {1.f, 0.75f, 0.55f, 1.f}, 0.9f},
         // The lion prowls the savanna's edges round the herd; an elephant wanders the same round, calling.
         {{-32.f, 0.f, -20.f}, {32.f, 0.f, -22.f}, {34.f, 0.f, 28.f}, {-34.f, 0.f, 30.f}},
         {{"Lion", AnimalKind::Lion, {-30.f, 0.f, -24.f}, 150.f},
          {"Elephant", AnimalKind::Elephant, {30.f, 0.f, 30.f}}}},
    };
    return levels;
}

const std::vector<LevelSpec>& mode2Levels() {
    // The second mode hunts bigger game over longer distances: a pair of bears by the river, watched by a
    // warden and by poachers, then a lone tough elk on the tundra after its cutscene, with a reindeer that
    // shies from shots.
    static const std::vector<LevelSpec> levels = {
        {"River Bend",
         "Bear",
         {0.f, 0.f, -25.f},
         0.f,
         {{"Bear 1", {-5.f, 0.f, 18.f}, 160.f}, {"Bear 2", {7.f, 0.f, 22.f}, 160.f}},
         0.f,
         "Two bears fish the river bend. Keep your distance.",
         {80.f, 80.f},
         {{"River Rock", {0.f, 0.f, 10.f}, {8.f, 2.f, 3.f}},
          {"Driftwood", {-14.f, 0.f, 4.f}, {6.f, 1.f, 1.f}}},
         {{0.f, 0.f, 38.f}, {14.f, 3.f, 4.f}},
         {"Clear Day", 1.f, true, {0.7f, 0.78f, 0.85f, 1.f}, 0.008f, {0.95f, 0.98f, 1.f, 1.f}, 1.f},
         {},
         {},
         {},
         // A game warden keeps to the near bank; poachers work the far side, one walking the east bank, one
         // watching the bears from the north-west corner, and their camp lies in the far corner.
         {{"Warden", NpcKind::Warden, {-32.f, 0.f, -12.f}, 90.f},
          {"Poacher 1",
           NpcKind::Poacher,
           {32.f, 0.f, -4.f},
           0.f,
           {{30.f, 0.f, -2.f}, {36.f, 0.f, 12.f}, {33.f, 0.f, 28.f}}},
          {"Poacher 2", NpcKind::Poacher, {-34.f, 0.f, 30.f}, 90.f}},
         {{"Poachers Camp", {34.f, 0.f, 34.f}}},
         // Walking from the warden's bank toward the bears, the player sends his followers ahead to the cover
         // of the driftwood.
         {{"Driftwood Move Trigger", {{-18.f, 0.f, -8.f}, {8.f, 3.f, 8.f}}, {-14.f, 0.f, 2.f}}}},
        {"Frozen Tundra",
         "Elk",
         {10.f, 0.f, -35.f},
         -20.f,
         {{"Elk 1", {0.f, 0.f, 30.f}, 200.f}},
         2.f,
         "One old elk leads the herd. One clean hunt.",
         {90.f, 90.f},
         {{"Ice Ridge", {-10.f, 0.f, 10.f}, {12.f, 2.f, 2.f}},
          {"Boulder Field", {14.f, 0.f, 16.f}, {5.f, 2.f, 5.f}}},
         {{-30.f, 0.f, 40.f}, {8.f, 3.f, 8.f}},
         // Named: without it GCC 12 at -O3 takes the sky for uninitialised (a false warning).
         SkySpec{"Snowfall", 0.25f, true, {0.88f, 0.9f, 0.95f, 1.f}, 0.05f, {0.85f, 0.9f, 1.f, 1.f}, 1.2f},
         // A reindeer keeps to the east side on a round of three marks, well off the line to the elk: it
         // stands at one until a shot hits it, then trots on to the next.
         {{26.f, 0.f, -24.f}, {34.f, 0.f, 2.f}, {22.f, 0.f, -4.f}},
         {{"Reindeer", AnimalKind::Reindeer, {26.f, 0.f, -24.f}, 300.f}}},
    };
    return levels;
}

}  // namespace hunt::content
