#pragma once
// The scene's navigation mesh (baked with Recast), its nearest-point query, and the crowd (Detour) that moves
// every enabled NavMeshAgent.
//
// Content marks the geometry: a collider whose navArea is Walkable gives its upward faces as ground, one
// whose navArea is NotWalkable is solid but never walkable (an obstacle carved out of the ground, with the
// agents' radius kept clear around it). Spheres and capsules bake as their bounding boxes. The bake reads
// every enabled marked collider of the live objects, active or not, the way an editor bakes a scene's static
// geometry: levels that are switched on later still have their ground.
//
// The colliders fall into islands: ground whose footprints touch (or nearly) and what stands on it, such as
// the levels of a level scene laid side by side. A scene load only gathers them (prepare); an island is baked
// into the mesh the first time something needs a mesh point on it: an agent joining, a nearest-point or path
// query, a move order near it. A level scene so bakes the level that is played. Baking one more island
// bakes the mesh again with it, and agents on the old mesh are placed on the new one, as after bake(), which
// bakes every island at once and may be called at any time.
//
// Everything is allocated by the bake and when agents join; the per-frame update allocates nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/nav_mesh_agent.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class rcContext;
struct rcCompactHeightfield;
struct rcConfig;

namespace hunt {

class LibraryTrace;
class NavMeshAgent;
class SceneHost;

// A mesh baked ahead of time (when the game is built) for one island's geometry: a bake whose geometry and
// settings give the same key takes a copy of it instead of baking. Any change of either gives another key,
// so a cached mesh is exactly what the bake would make.
struct BakedMesh {
    std::uint64_t key;
    const unsigned char* data;
    std::size_t size;
};

struct NavMeshHit {
    Vec3 position{0.f};
    float distance = 0.f;  // metres from the queried point
};

struct NavMeshBuildSettings {
    float cellSize = 0.3f;       // metres across
    float cellHeight = 0.2f;     // metres up
    float agentHeight = 2.f;     // metres of headroom an agent needs
    float agentRadius = 0.5f;    // metres kept clear of walls and obstacles
    float agentMaxClimb = 0.4f;  // metres, the highest step an agent takes
    float agentMaxSlope = 45.f;  // degrees
    // Agents in the crowd at once: at least this many, and room for every agent of the scene when the mesh
    // is baked and kSpawnRoom more, for those that spawn sources make later.
    int maxAgents = 512;
    static constexpr int kSpawnRoom = 64;
    // How the walkable area is cut into regions. Detour's watershed gives the tidiest polygons, but it costs
    // the most, and the more the larger the area; monotone is quick, but its long thin polygons make the
    // crowd's work dearer; layers suit tiles. Auto bakes an island of up to kAutoWatershedArea as one
    // watershed tile and a larger one in layered tiles of kTileCells, so that a big open level bakes in a few
    // frames' time and its crowd walks polygons as good as watershed's.
    enum class Partition { Auto, Watershed, Monotone, Layers };
    Partition partition = Partition::Auto;
    static constexpr float kAutoWatershedArea =
        100.f * 100.f;  // square metres, the largest island's footprint
};

// How much steering the crowd does for its agents, and so what a frame of it costs. The defaults keep what
// the game relies on (speeds, stopping distance, arrival) and spend less than Detour's own settings where
// nobody can see the difference.
struct CrowdSettings {
    // Velocities sampled per moving agent and frame to steer round its neighbours and walls: Detour's own
    // default samples 75 (7 directions on 2 rings, refined 5 times); Medium 22, Low 11, High 45.
    enum class Avoidance { Low, Medium, High, Detour };
    Avoidance avoidance = Avoidance::Low;
    float collisionQueryRadii = 8.f;     // neighbours and walls are looked for this many radii round
    float pathOptimizationRadii = 30.f;  // a straighter path is looked for this many radii ahead
    int shortcutEveryFrames = 4;         // ... every this many frames, agents taking turns
    // The crowd steps every this many frames, with their time together: 2 halves its cost at 30 steps a
    // second, agents moving in steps of two frames. 1 (every frame) unless a scene asks.
    int framesPerStep = 1;
};

class Navigation final : public AgentCrowd {
  public:
    explicit Navigation(SceneHost& host);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    NavMeshBuildSettings& settings() { return settings_; }
    // Read when the mesh is baked and as agents join; changes count from the next bake.
    CrowdSettings& crowdSettings() { return crowdSettings_; }

    // Bakes every island of the marked colliders now; false (and no mesh) when there is nothing to walk on.
    bool bake();
    // Gathers the islands and bakes none (what a scene load does); false when there is nothing to walk on.
    bool prepare();
    bool hasMesh() const { return mesh_ != nullptr; }
    // Meshes to take instead of baking (see BakedMesh); they must outlive the navigation.
    void setBakedMeshes(std::span<const BakedMesh> meshes) { baked_ = meshes; }
    // For the tool that bakes them: every island found by prepare() baked alone, with its key.
    void bakeEachIsland(
        const std::function<void(std::uint64_t key, const unsigned char* data, int size)>& out);
    // The islands of ground the last bake or scene load found, and how many of them are in the mesh.
    std::size_t islandCount() const;
    std::size_t bakedIslandCount() const;
    // The crowd's room for agents (see NavMeshBuildSettings::maxAgents); 0 without a mesh.
    int capacity() const { return crowd_ ? capacity_ : 0; }
    // The mesh point nearest `source` within `maxDistance` metres, over every area.
    std::optional<NavMeshHit> samplePosition(const Vec3& source, float maxDistance) const;

    // The straight path along the mesh between the mesh points nearest `from` and `to` (within 2 m across
    // and 4 m up or down), as its corners: the first at the start, the last at the end, or at the reachable
    // point nearest `to` when no path gets there. False, with `corners` empty, when an end is off the mesh.
    // Works in buffers sized once; `corners` is the caller's to reuse.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // Frame step 3, before physics: agents moved by hand are warped, the crowd steps, objects follow.
    void update(float deltaTime);
    std::size_t agentCount() const { return agents_.size(); }
    // Every call into Detour's crowd is told to `trace` (null: nobody listens); see library_trace.h.
    void setTrace(LibraryTrace* trace) { trace_ = trace; }

  private:
    void add(NavMeshAgent& agent) override;
    void remove(NavMeshAgent& agent) override;
    bool place(NavMeshAgent& agent, const Vec3& position, bool keepDestination) override;
    void leaveCrowd(NavMeshAgent& agent);
    bool requestMove(NavMeshAgent& agent, const Vec3& target) override;
    void resetMove(NavMeshAgent& agent) override;
    bool pathPending(const NavMeshAgent& agent) const override;
    bool hasPath(const NavMeshAgent& agent) const override;
    NavMeshPathStatus pathStatus(const NavMeshAgent& agent) const override;
    Vec3 velocityOf(const NavMeshAgent& agent) const override;
    void applyParameters(NavMeshAgent& agent);
    void setParked(NavMeshAgent& agent, bool parked);
    void parkIfStill(NavMeshAgent& agent);
    float remainingDistance(const NavMeshAgent& agent) const override;
    // After the crowd step: the last centimetres of an arrival, and the give-up of an agent that stalls.
    void settleArrival(NavMeshAgent& agent, float deltaTime);
    void freeMesh();
    // Bakes every island that the box (centre and half extents) touches and is not in the mesh yet. Called
    // from const queries too: the mesh stands for the scene's geometry, whose islands are only baked late.
    void ensureMesh(const Vec3& centre, const Vec3& halfExtents) const;
    struct Island;
    static void merge(Island& into, Island&& from);
    struct Soup;
    static constexpr int kTileCells = 128;  // cells across a tile of a tiled bake
    bool build();
    // The wanted islands in one soup; the largest one's footprint in square metres.
    float gatherSoup(Soup& soup) const;
    bool tiledFor(float largestArea) const;
    std::uint64_t keyOf(const Soup& soup) const;
    rcConfig baseConfig() const;
    rcConfig oneTileConfig(const Soup& soup) const;
    NavMeshBuildSettings::Partition oneTilePartition() const;
    bool bakeOneTile(const Soup& soup, dtNavMesh& mesh) const;
    bool bakeTiles(const Soup& soup, dtNavMesh& mesh) const;
    // The soup within the config's bounds baked into one tile's data; true and no data when nothing there is
    // walkable.
    bool bakeTile(const Soup& soup, const rcConfig& cfg, NavMeshBuildSettings::Partition partition, int tileX,
                  int tileY, unsigned char*& data, int& size) const;
    bool buildRegions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg,
                      NavMeshBuildSettings::Partition partition) const;
    // Takes the baked mesh over, with its query and a crowd with room for the scene's agents.
    bool adoptMesh(dtNavMesh* mesh);
    // The polygon nearest `centre` within the box, and the point on it; false when there is none.
    bool nearestPoly(const Vec3& centre, const float* halfExtents, unsigned int& ref, float* point) const;

    SceneHost& host_;
    NavMeshBuildSettings settings_;
    CrowdSettings crowdSettings_;
    float stepTime_ = 0.f;       // seconds not stepped yet at a slower crowd rate
    std::uint64_t updates_ = 0;  // calls of update (frames the crowd might step)
    std::uint64_t steps_ = 0;    // crowd steps taken
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    struct FreeCrowd {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    LibraryTrace* trace_ = nullptr;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    struct Islands {
        Islands();
        ~Islands();
        std::vector<Island> list;
        // The corner of all of them together, where every bake's grid of cells starts.
        float origin[3] = {0.f, 0.f, 0.f};
    };
    std::unique_ptr<Islands> islands_;
    std::span<const BakedMesh> baked_;
    int capacity_ = 0;           // the crowd's room
    bool reportedFull_ = false;  // the crowd said once that it is full
    // Working space for the remaining-distance and path queries, sized once.
    struct PathScratch;
    mutable std::vector<float> straightPath_;
    mutable std::vector<unsigned char> straightFlags_;
    std::unique_ptr<PathScratch> pathScratch_;
};

}  // namespace hunt
