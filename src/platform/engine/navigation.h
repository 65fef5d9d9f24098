#pragma once
// The scene's navigation mesh (baked with Recast), its nearest-point query, and the crowd (Detour) that moves
// every enabled NavMeshAgent.
//
// Content marks the geometry: a collider whose navArea is Walkable gives its upward faces as ground, one
// whose navArea is NotWalkable is solid but never walkable (an obstacle carved out of the ground, with the
// agents' radius kept clear around it). Spheres and capsules bake as their bounding boxes. The bake reads
// every enabled marked collider of the live objects, active or not, the way an editor bakes a scene's static
// geometry: levels that are switched on later still have their ground. The engine bakes after the scene
// builder ran and before the scene's objects are enabled; bake() may be called again at any time (agents on
// the old mesh are placed on the new one).
//
// Everything is allocated by the bake and when agents join; the per-frame update allocates nothing.

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace hunt {

class Engine;
class NavMeshAgent;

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
    int maxAgents = 512;         // agents in the crowd at once
};

class Navigation {
  public:
    explicit Navigation(Engine& engine);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    NavMeshBuildSettings& settings() { return settings_; }

    // Bakes the mesh from the marked colliders; false (and no mesh) when there is nothing to walk on.
    bool bake();
    bool hasMesh() const { return mesh_ != nullptr; }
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

  private:
    friend class NavMeshAgent;
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    // Puts the agent into the crowd at the mesh point nearest `position`, if one is near.
    bool place(NavMeshAgent& agent, const Vec3& position, bool keepDestination);
    void leaveCrowd(NavMeshAgent& agent);
    bool requestMove(NavMeshAgent& agent, const Vec3& target);
    void applyParameters(NavMeshAgent& agent);
    float remainingDistance(const NavMeshAgent& agent) const;
    // After the crowd step: the last centimetres of an arrival, and the give-up of an agent that stalls.
    void settleArrival(NavMeshAgent& agent, float deltaTime);
    void freeMesh();

    Engine& engine_;
    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    // Working space for the remaining-distance and path queries, sized once.
    struct PathScratch;
    mutable std::vector<float> straightPath_;
    mutable std::vector<unsigned char> straightFlags_;
    std::unique_ptr<PathScratch> pathScratch_;
};

}  // namespace hunt
