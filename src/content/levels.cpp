#include "content/levels.h"

namespace hunt::content {

const std::vector<LevelSpec>& mode1Levels() {
    // Three distinct hunts: a few tame deer in the open, one of which bolts round a boulder for the gap in
    // the far fence; tough boars among the pines after a short cutscene; and a large zebra herd spread wide
    // across the savanna between its rocks.
    static const std::vector<LevelSpec> levels = {
        {.name = "Meadow",
         .animal = "Deer",
         .start = {0.f, 0.f, -20.f},
         .startYawDeg = 0.f,
         .prey = {{.name = "Deer 1", .position = {-6.f, 0.f, 10.f}, .hitPoints = 60.f, .fleeSpeed = 2.f},
                  {.name = "Deer 2", .position = {4.f, 0.f, 14.f}, .hitPoints = 60.f},
                  {.name = "Deer 3", .position = {10.f, 0.f, 6.f}, .hitPoints = 60.f}},
         .cutsceneSeconds = 0.f,
         .briefing = "Three deer graze the meadow. Take them all.",
         .groundSize = {80.f, 80.f},
         // Obstacles: name, the centre of the foot, size in metres.
         .obstacles = {{"Boulder", {-3.f, 0.f, 22.f}, {10.f, 2.5f, 2.f}},
                       {"Old Oak", {12.f, 0.f, -4.f}, {1.5f, 6.f, 1.5f}},
                       {"Hay Bale", {-14.f, 0.f, -8.f}, {3.f, 1.5f, 2.f}},
                       // The far fence, too high to jump, with its gap round the failure zone; and on the
                       // east side a flat rock a jump gets onto and a log low enough to step over.
                       {"Far Fence West", {-23.5f, 0.f, 33.f}, {33.f, 1.5f, 0.2f}},
                       {"Far Fence East", {23.5f, 0.f, 33.f}, {33.f, 1.5f, 0.2f}},
                       {"Flat Rock", {24.f, 0.f, 6.f}, {4.f, 0.6f, 3.f}},
                       {"Fallen Log", {24.f, 0.f, -6.f}, {3.f, 0.3f, 0.4f}}},
         .failZone = {.position = {0.f, 0.f, 36.f}, .size = {12.f, 3.f, 4.f}},
         .sky = {.material = "Clear Day",
                 .rotationSpeed = 1.f,
                 .fog = true,
                 .fogColor = {0.75f, 0.82f, 0.9f, 1.f},
                 .fogDensity = 0.005f,
                 .ambientLight = {1.f, 1.f, 0.95f, 1.f},
                 .ambientIntensity = 1.f},
         .waypoints = {},
         // A few sheep graze the near corner, well away from the deer's run for the fence.
         .wildlife = {{.name = "Sheep 1", .kind = AnimalKind::Sheep, .position = {-24.f, 0.f, -20.f}},
                      {.name = "Sheep 2", .kind = AnimalKind::Sheep, .position = {-20.f, 0.f, -24.f}},
                      {.name = "Sheep 3", .kind = AnimalKind::Sheep, .position = {-27.f, 0.f, -26.f}}},
         .pasture = {.centre = {-24.f, 0.f, -23.f}, .range = 7.f},
         // Gentle rolls of grass, the land rising toward the fences and the ridges.
         .relief = {.hills = 0.9f, .wavelength = 26.f, .edgeRise = 2.f}},
        {.name = "Pine Ridge",
         .animal = "Boar",
         .start = {-15.f, 0.f, -15.f},
         .startYawDeg = 45.f,
         .prey = {{.name = "Boar 1", .position = {0.f, 0.f, 0.f}, .hitPoints = 120.f},
                  {.name = "Boar 2", .position = {6.f, 0.f, 8.f}, .hitPoints = 120.f},
                  {.name = "Boar 3", .position = {-8.f, 0.f, 12.f}, .hitPoints = 120.f},
                  {.name = "Boar 4", .position = {12.f, 0.f, -4.f}, .hitPoints = 120.f}},
         .cutsceneSeconds = 3.f,
         .briefing = "Boars raid the ridge farms. Four of them, tough hides.",
         .groundSize = {80.f, 80.f},
         .obstacles = {{"Pine 1", {-4.f, 0.f, 4.f}, {1.f, 8.f, 1.f}},
                       {"Pine 2", {4.f, 0.f, -3.f}, {1.f, 8.f, 1.f}},
                       {"Pine 3", {9.f, 0.f, 12.f}, {1.f, 8.f, 1.f}},
                       {"Pine 4", {-12.f, 0.f, 0.f}, {1.f, 8.f, 1.f}},
                       {"Fallen Trunk", {2.f, 0.f, 18.f}, {12.f, 1.f, 1.f}}},
         .failZone = {.position = {30.f, 0.f, 30.f}, .size = {6.f, 3.f, 6.f}},
         .sky = {.material = "Overcast",
                 .rotationSpeed = 0.5f,
                 .fog = true,
                 .fogColor = {0.55f, 0.6f, 0.58f, 1.f},
                 .fogDensity = 0.03f,
                 .ambientLight = {0.75f, 0.8f, 0.78f, 1.f},
                 .ambientIntensity = 0.8f},
         // A ridge's broken ground: the steepest of the levels, still walkable everywhere.
         .relief = {.hills = 1.4f, .wavelength = 26.f, .edgeRise = 2.5f}},
        {.name = "Savanna Dusk",
         .animal = "Zebra",
         .start = {0.f, 0.f, -30.f},
         .startYawDeg = 0.f,
         .prey = {{.name = "Zebra 1", .position = {-20.f, 0.f, 5.f}, .hitPoints = 90.f},
                  {.name = "Zebra 2", .position = {-10.f, 0.f, 15.f}, .hitPoints = 90.f},
                  {.name = "Zebra 3", .position = {0.f, 0.f, 25.f}, .hitPoints = 90.f},
                  {.name = "Zebra 4", .position = {10.f, 0.f, 15.f}, .hitPoints = 90.f},
                  {.name = "Zebra 5", .position = {20.f, 0.f, 5.f}, .hitPoints = 90.f}},
         .cutsceneSeconds = 0.f,
         .briefing = "A zebra herd crosses at dusk. Five to bring home.",
         .groundSize = {90.f, 90.f},
         .obstacles = {{"Kopje", {-5.f, 0.f, 0.f}, {6.f, 3.f, 5.f}},
                       {"Termite Mound", {15.f, 0.f, -10.f}, {2.f, 2.5f, 2.f}},
                       {"Acacia", {-25.f, 0.f, 20.f}, {1.f, 5.f, 1.f}}},
         .failZone = {.position = {0.f, 0.f, 42.f}, .size = {20.f, 3.f, 4.f}},
         // A thin dusk haze: the zebras 55 m off stand clear, the ridge at the edge and the hills beyond fade
         // into the sky's own glow instead of standing sharp against it.
         .sky = {.material = "Dusk",
                 .rotationSpeed = 2.f,
                 .fog = true,
                 .fogColor = {0.9f, 0.6f, 0.4f, 1.f},
                 .fogDensity = 0.009f,
                 .ambientLight = {1.f, 0.75f, 0.55f, 1.f},
                 .ambientIntensity = 0.9f},
         // The lion prowls the savanna's edges round the herd; an elephant wanders the same round, calling.
         .waypoints = {{-32.f, 0.f, -20.f}, {32.f, 0.f, -22.f}, {34.f, 0.f, 28.f}, {-34.f, 0.f, 30.f}},
         .wildlife =
             {{.name = "Lion", .kind = AnimalKind::Lion, .position = {-30.f, 0.f, -24.f}, .hitPoints = 150.f},
              {.name = "Elephant", .kind = AnimalKind::Elephant, .position = {30.f, 0.f, 30.f}}},
         // Long low swells of the plain, rising to the ridge at its edge.
         .relief = {.hills = 0.7f, .wavelength = 34.f, .edgeRise = 2.5f}},
    };
    return levels;
}

const std::vector<LevelSpec>& mode2Levels() {
    // The second mode hunts bigger game over longer distances: a pair of bears by the river, watched by a
    // warden and by poachers, then a lone tough elk on the tundra after its cutscene, with a reindeer that
    // shies from shots.
    static const std::vector<LevelSpec> levels = {
        {.name = "River Bend",
         .animal = "Bear",
         .start = {0.f, 0.f, -25.f},
         .startYawDeg = 0.f,
         .prey = {{.name = "Bear 1", .position = {-5.f, 0.f, 18.f}, .hitPoints = 160.f},
                  {.name = "Bear 2", .position = {7.f, 0.f, 22.f}, .hitPoints = 160.f}},
         .cutsceneSeconds = 0.f,
         .briefing = "Two bears fish the river bend. Keep your distance.",
         .groundSize = {80.f, 80.f},
         .obstacles = {{"River Rock", {0.f, 0.f, 10.f}, {8.f, 2.f, 3.f}},
                       {"Driftwood", {-14.f, 0.f, 4.f}, {6.f, 1.f, 1.f}}},
         .failZone = {.position = {0.f, 0.f, 38.f}, .size = {14.f, 3.f, 4.f}},
         .sky = {.material = "Clear Day",
                 .rotationSpeed = 1.f,
                 .fog = true,
                 .fogColor = {0.7f, 0.78f, 0.85f, 1.f},
                 .fogDensity = 0.008f,
                 .ambientLight = {0.95f, 0.98f, 1.f, 1.f},
                 .ambientIntensity = 1.f},
         .waypoints = {},
         .wildlife = {},
         .pasture = {},
         // A game warden keeps to the near bank; poachers work the far side, one walking the east bank, one
         // watching the bears from the north-west corner, and their camp lies in the far corner.
         .people =
             {{.name = "Warden", .kind = NpcKind::Warden, .position = {-32.f, 0.f, -12.f}, .yawDeg = 90.f},
              {.name = "Poacher 1",
               .kind = NpcKind::Poacher,
               .position = {32.f, 0.f, -4.f},
               .yawDeg = 0.f,
               .route = {{30.f, 0.f, -2.f}, {36.f, 0.f, 12.f}, {33.f, 0.f, 28.f}}},
              {.name = "Poacher 2",
               .kind = NpcKind::Poacher,
               .position = {-34.f, 0.f, 30.f},
               .yawDeg = 90.f}},
         .camps = {{.name = "Poachers Camp", .position = {34.f, 0.f, 34.f}}},
         // Walking from the warden's bank toward the bears, the player sends his followers ahead to the cover
         // of the driftwood.
         .moves = {{.name = "Driftwood Move Trigger",
                    .zone = {.position = {-18.f, 0.f, -8.f}, .size = {8.f, 3.f, 8.f}},
                    .destination = {-14.f, 0.f, 2.f}}},
         // The river bends between the near bank and the bears' side, round the rock in its middle; the
         // poachers' round on the east bank fords it.
         .river =
             {.course = {{-40.f, 13.f}, {-22.f, 9.5f}, {-6.f, 10.f}, {8.f, 11.5f}, {24.f, 10.f}, {40.f, 6.f}},
              .width = 6.f},
         // Its banks roll a little; the river runs in a bed the body wades through.
         .relief = {.hills = 0.8f, .wavelength = 26.f, .edgeRise = 2.f, .riverDepth = 0.8f}},
        {.name = "Frozen Tundra",
         .animal = "Elk",
         .start = {10.f, 0.f, -35.f},
         .startYawDeg = -20.f,
         .prey = {{.name = "Elk 1", .position = {0.f, 0.f, 30.f}, .hitPoints = 200.f}},
         .cutsceneSeconds = 2.f,
         .briefing = "One old elk leads the herd. One clean hunt.",
         .groundSize = {90.f, 90.f},
         .obstacles = {{"Ice Ridge", {-10.f, 0.f, 10.f}, {12.f, 2.f, 2.f}},
                       {"Boulder Field", {14.f, 0.f, 16.f}, {5.f, 2.f, 5.f}}},
         .failZone = {.position = {-30.f, 0.f, 40.f}, .size = {8.f, 3.f, 8.f}},
         // Named: without it GCC 12 at -O3 takes the sky for uninitialised (a false warning). Snow in the
         // air, thin enough that the elk 65 m off and the ridges between show from the start.
         .sky = SkySpec{.material = "Snowfall",
                        .rotationSpeed = 0.25f,
                        .fog = true,
                        .fogColor = {0.88f, 0.9f, 0.95f, 1.f},
                        .fogDensity = 0.014f,
                        .ambientLight = {0.85f, 0.9f, 1.f, 1.f},
                        .ambientIntensity = 1.2f},
         // A reindeer keeps to the east side on a round of three marks, well off the line to the elk: it
         // stands at one until a shot hits it, then trots on to the next.
         .waypoints = {{26.f, 0.f, -24.f}, {34.f, 0.f, 2.f}, {22.f, 0.f, -4.f}},
         .wildlife = {{.name = "Reindeer",
                       .kind = AnimalKind::Reindeer,
                       .position = {26.f, 0.f, -24.f},
                       .hitPoints = 300.f}},
         // Drifts and hollows of snow.
         .relief = {.hills = 1.2f, .wavelength = 30.f, .edgeRise = 2.5f}},
    };
    return levels;
}

}  // namespace hunt::content
