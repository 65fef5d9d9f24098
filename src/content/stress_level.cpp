#include "content/stress_level.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"

namespace hunt::content {

namespace {

constexpr float kMinHalfGround = 100.f;  // metres: at least 200 m of ground
constexpr float kGridMargin = 30.f;      // metres of ground round the NPCs' grid, past the range they see
constexpr int kRocks = 50;
constexpr float kNpcSpacing = 7.f;      // metres between neighbours: well within the 30 m they see
constexpr float kBeat = 2.5f;           // metres each side of a patroller's spot
constexpr float kWalkerInset = 7.f;     // metres in from the ground's edge: where the walkers start
constexpr float kWaypointInset = 12.f;  // metres in from the ground's edge: the walkers' waypoints
constexpr int kWaypoints = 8;
constexpr float kGrazeRange = 3.f;  // metres round each sheep's own spot, inside its grid cell
// Nobody dies while a fight is measured.
constexpr float kToughHitPoints = 1e6f;
constexpr float kPi = 3.14159265f;

// A fixed sequence of numbers in [0, 1): the layout is the same on every seed.
class Scatter {
  public:
    float next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t state_ = 0x5eed;
};

bool clearOf(const std::vector<Vec3>& taken, Vec3 p, float gap) {
    for (const Vec3& t : taken)
        if (std::abs(t.x - p.x) < gap && std::abs(t.z - p.z) < gap) return false;
    return true;
}

}  // namespace

LevelSpec stressLevel(int npcs, bool fighting) {
    LevelSpec level;
    level.name = "Stress";
    level.animal = "Deer";
    level.briefing = "Stand back and watch.";
    // The NPCs on a square grid round the middle, and the ground growing with it, so that a larger crowd
    // is as spread out as a smaller one (every NPC on the ground, the walkers' ring outside the grid).
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(npcs)))));
    const int rows = (npcs + columns - 1) / columns;
    const float halfGround = std::max(
        kMinHalfGround, 0.5f * kNpcSpacing * static_cast<float>(std::max(columns, rows) - 1) + kGridMargin);
    const float walkerRing = halfGround - kWalkerInset;
    const float waypointRing = halfGround - kWaypointInset;
    level.groundSize = Vec2{2.f * halfGround, 2.f * halfGround};
    // Rolling ground as the demo's levels have, so that a frame pays for what theirs do; no cover, so that
    // the NPCs see each other across the grid as the fights measured here need.
    level.relief = {.hills = 1.f, .wavelength = 30.f, .edgeRise = 2.f, .cover = false};
    // The far corner, more than 30 m from the nearest NPC even of the largest grid.
    level.start = Vec3{-halfGround + 3.f, 0.f, -halfGround + 3.f};
    level.startYawDeg = 225.f;  // facing out of the level
    level.prey = {{"Deer", {halfGround - 5.f, 0.f, halfGround - 5.f}, 60.f}};
    level.failZone = Zone{{-halfGround + 5.f, 0.f, halfGround - 5.f}, {4.f, 3.f, 4.f}};
    std::vector<Vec3> taken = {level.start, level.prey.front().position, level.failZone.position};

    const Vec3 corner{-0.5f * kNpcSpacing * static_cast<float>(columns - 1), 0.f,
                      -0.5f * kNpcSpacing * static_cast<float>(rows - 1)};
    for (int i = 0; i < npcs; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        NpcSpot spot;
        spot.name = "NPC " + std::to_string(i + 1);
        spot.kind = NpcKind::Poacher;
        spot.position = corner + Vec3{kNpcSpacing * static_cast<float>(column), 0.f,
                                      kNpcSpacing * static_cast<float>(row)};
        spot.yawDeg = static_cast<float>((i * 37) % 360);
        // The corner nearest the player is on the player's side, so nobody there picks the player.
        spot.faction = fighting && (row + column) % 2 == 1 ? 2 : 1;
        spot.hitPoints = kToughHitPoints;
        if (column % 2 == 1)
            spot.route = {spot.position - Vec3{kBeat, 0.f, 0.f}, spot.position + Vec3{kBeat, 0.f, 0.f}};
        for (const Vec3& p : spot.route)
            taken.push_back(p);
        taken.push_back(spot.position);
        level.people.push_back(std::move(spot));
    }

    // Half the animals graze in the grid's cells, spread over them; half walk the ring's waypoints.
    const int animals = npcs / 2;
    const int sheep = animals / 2;
    const int cellColumns = std::max(1, columns - 1);
    const int cells = cellColumns * std::max(1, rows - 1);
    const int stride = std::max(1, cells / std::max(1, sheep));
    for (int i = 0; i < sheep; ++i) {
        const int cell = (i * stride) % cells;
        AnimalSpot spot{"Sheep " + std::to_string(i + 1), AnimalKind::Sheep,
                        corner + Vec3{kNpcSpacing * (static_cast<float>(cell % cellColumns) + 0.5f), 0.f,
                                      kNpcSpacing * (static_cast<float>(cell / cellColumns) + 0.5f)}};
        spot.grazeRange = kGrazeRange;
        taken.push_back(spot.position);
        level.wildlife.push_back(std::move(spot));
    }
    for (int i = 0; i < kWaypoints; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / kWaypoints;
        level.waypoints.push_back(Vec3{waypointRing * std::cos(a), 0.f, waypointRing * std::sin(a)});
        taken.push_back(level.waypoints.back());
    }
    const int walkers = animals - sheep;
    for (int i = 0; i < walkers; ++i) {
        const float a = 2.f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(walkers);
        const bool lion = i % 2 == 0;
        AnimalSpot spot{(lion ? "Lion " : "Elephant ") + std::to_string(i / 2 + 1),
                        lion ? AnimalKind::Lion : AnimalKind::Elephant,
                        Vec3{walkerRing * std::cos(a), 0.f, walkerRing * std::sin(a)}};
        taken.push_back(spot.position);
        level.wildlife.push_back(std::move(spot));
    }

    // Rocks wherever they leave every spot a clear ring.
    Scatter scatter;
    for (int placed = 0, tries = 0; placed < kRocks && tries < 100 * kRocks; ++tries) {
        const Vec3 size{scatter.range(1.f, 3.f), 3.f, scatter.range(1.f, 3.f)};
        const Vec3 p{scatter.range(-halfGround + 4.f, halfGround - 4.f), 0.f,
                     scatter.range(-halfGround + 4.f, halfGround - 4.f)};
        if (!clearOf(taken, p, 0.5f * std::max(size.x, size.z) + 2.f)) continue;
        level.obstacles.push_back({"Rock " + std::to_string(++placed), p, size});
        taken.push_back(p);
    }
    return level;
}

void registerStressScene(Engine& engine, int npcs, bool fighting) {
    engine.scenes().registerScene(kStressSceneIndex, "Stress", [npcs, fighting](Engine& e) {
        buildLevelScene(e, {stressLevel(npcs, fighting)}, &UIButtonHandler::LoadNextLevel);
    });
}

std::uint64_t agentPositionsHash(const Engine& engine) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (const NavMeshAgent* a : engine.findObjectsOfType<NavMeshAgent>(true)) {
        const Vec3 p = a->transform().position();
        unsigned char bytes[sizeof p];
        std::memcpy(bytes, &p, sizeof p);
        for (unsigned char b : bytes)
            h = (h ^ b) * 1099511628211ULL;
    }
    return h;
}

}  // namespace hunt::content
