#pragma once
// A listener for the calls the engine makes into Detour's crowd and Bullet's world, so that a benchmark can
// replay exactly those calls on the raw libraries and weigh the engine and the game against them. Nothing
// listens in the game: the navigation and the physics test one pointer before each call.

#include <cstdint>
#include <memory>

#include "platform/engine/height_field.h"
#include "platform/engine/math.h"

class dtNavMesh;
struct dtCrowdAgentParams;
struct dtObstacleAvoidanceParams;

namespace hunt {

class LibraryTrace {
  public:
    virtual ~LibraryTrace() = default;

    // --- Detour's crowd (indices are the crowd's agent slots)
    virtual void crowdCreated(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius) = 0;
    virtual void avoidanceSet(int type, const dtObstacleAvoidanceParams& params) = 0;
    virtual void agentAdded(int index, const float* position, const dtCrowdAgentParams& params) = 0;
    virtual void agentRemoved(int index) = 0;
    virtual void agentParameters(int index, const dtCrowdAgentParams& params) = 0;
    virtual void moveRequested(int index, std::uint32_t polygon, const float* position) = 0;
    virtual void moveReset(int index) = 0;
    // The agent is left out of the crowd's work (its state set invalid) or let back in (walking).
    virtual void agentParked(int index, bool parked) = 0;
    virtual void crowdUpdated(float deltaTime) = 0;
    // After a step: the agent's corridor moved to `to` and, when that succeeds, the agent set there at rest
    // (an arrival's last centimetres).
    virtual void agentSnapped(int index, const float* to) = 0;

    // --- Bullet's world (ids are the physics world's body ids)
    struct Body {
        std::uint32_t id = 0;
        int shape = 0;     // 0 box, 1 sphere, 2 capsule, 3 height field (`field`)
        Vec3 size{0.f};    // box: half extents; sphere: radius in x; capsule: radius in x, height in y
        Vec3 centre{0.f};  // the shape's offset in the body's frame
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        int kind = 0;  // 0 static, 1 kinematic, 2 dynamic
        bool trigger = false;
        float mass = 0.f;
        int layer = 0;
        std::uintptr_t group = 0;  // names the root transform of the body's object when it was added
        std::shared_ptr<const HeightField> field;  // a height field's heights
    };
    virtual void bodyAdded(const Body& body) = 0;
    virtual void bodyRemoved(std::uint32_t id) = 0;
    virtual void bodyMoved(std::uint32_t id, const Vec3& position, const Quat& rotation) = 0;
    virtual void worldStepped(float deltaTime, int subSteps, float fixedStep) = 0;
    virtual void rayTested(const Vec3& from, const Vec3& to, std::uint32_t layerMask, bool triggers) = 0;
    virtual void sphereSwept(const Vec3& from, const Vec3& to, float radius, std::uint32_t layerMask,
                             bool triggers) = 0;
    virtual void contactTested(std::uint32_t triggerId) = 0;
    // Bullet's per-pair switch-off between two bodies.
    virtual void pairIgnored(std::uint32_t a, std::uint32_t b, bool ignore) = 0;
    // A moving body's upright capsule, swept or tested where it stands, skipping the body `self` (0: none),
    // the bodies of its object's subtree (`selfGroup`, as Body::group names a root) and what it is switched
    // off with.
    virtual void capsuleSwept(const Vec3& from, const Vec3& to, float radius, float height,
                              std::uint32_t layerMask, std::uint32_t self, std::uintptr_t selfGroup) = 0;
    virtual void capsuleOverlapTested(const Vec3& centre, float radius, float height, std::uint32_t layerMask,
                                      std::uint32_t self, std::uintptr_t selfGroup) = 0;
};

}  // namespace hunt
