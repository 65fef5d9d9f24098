#pragma once
// Records, frame by frame, every call a run makes into Detour's crowd and Bullet's world, and replays the
// same calls on a raw dtCrowd over the same navigation mesh and a raw Bullet world with the same bodies:
// what the libraries alone cost for the frames the game played. The mesh must still be alive when the
// replay runs, and the run must bake it once.

#include <chrono>
#include <cstdint>
#include <variant>
#include <vector>

#include <DetourCrowd.h>

#include "platform/engine/library_trace.h"

namespace hunt::bench {

// The navigation's arrival snap (see LibraryTrace::agentSnapped), on a raw crowd.
void snapAgent(dtCrowd& crowd, int index, const float* to);

class LibraryReplay : public LibraryTrace {
  public:
    // The calls that follow belong to a new frame.
    void beginFrame() { frameStarts_.push_back(events_.size()); }
    std::size_t frames() const { return frameStarts_.size(); }

    // Replays every recorded frame on fresh library objects; the wall-clock seconds each frame took.
    std::vector<double> replay() const;

    void crowdCreated(const dtNavMesh& mesh, int maxAgents, float maxAgentRadius) override;
    void avoidanceSet(int type, const dtObstacleAvoidanceParams& params) override;
    void agentAdded(int index, const float* position, const dtCrowdAgentParams& params) override;
    void agentRemoved(int index) override;
    void agentParameters(int index, const dtCrowdAgentParams& params) override;
    void moveRequested(int index, std::uint32_t polygon, const float* position) override;
    void moveReset(int index) override;
    void agentParked(int index, bool parked) override;
    void crowdUpdated(float deltaTime) override;
    void agentSnapped(int index, const float* to) override;
    void bodyAdded(const Body& body) override;
    void bodyRemoved(std::uint32_t id) override;
    void bodyMoved(std::uint32_t id, const Vec3& position, const Quat& rotation) override;
    void worldStepped(float deltaTime, int subSteps, float fixedStep) override;
    void rayTested(const Vec3& from, const Vec3& to, std::uint32_t layerMask, bool triggers) override;
    void sphereSwept(const Vec3& from, const Vec3& to, float radius, std::uint32_t layerMask,
                     bool triggers) override;
    void contactTested(std::uint32_t triggerId) override;
    void pairIgnored(std::uint32_t a, std::uint32_t b, bool ignore) override;
    void capsuleSwept(const Vec3& from, const Vec3& to, float radius, float height, std::uint32_t layerMask,
                      std::uint32_t self, std::uintptr_t selfGroup) override;
    void capsuleOverlapTested(const Vec3& centre, float radius, float height, std::uint32_t layerMask,
                              std::uint32_t self, std::uintptr_t selfGroup) override;

  private:
    struct CrowdCreated {
        const dtNavMesh* mesh;
        int maxAgents;
        float maxAgentRadius;
    };
    struct Avoidance {
        int type;
        dtObstacleAvoidanceParams params;
    };
    struct AgentAdded {
        int index;
        Vec3 position;
        dtCrowdAgentParams params;
    };
    struct AgentRemoved {
        int index;
    };
    struct AgentParameters {
        int index;
        dtCrowdAgentParams params;
    };
    struct MoveRequested {
        int index;
        std::uint32_t polygon;
        Vec3 position;
    };
    struct MoveReset {
        int index;
    };
    struct AgentParked {
        int index;
        bool parked;
    };
    struct CrowdUpdated {
        float deltaTime;
    };
    struct AgentSnapped {
        int index;
        Vec3 to;
    };
    struct BodyRemoved {
        std::uint32_t id;
    };
    struct BodyMoved {
        std::uint32_t id;
        Vec3 position;
        Quat rotation;
    };
    struct WorldStepped {
        float deltaTime;
        int subSteps;
        float fixedStep;
    };
    struct RayTested {
        Vec3 from, to;
        std::uint32_t mask;
        bool triggers;
    };
    struct SphereSwept {
        Vec3 from, to;
        float radius;
        std::uint32_t mask;
        bool triggers;
    };
    struct ContactTested {
        std::uint32_t id;
    };
    struct PairIgnored {
        std::uint32_t a, b;
        bool ignore;
    };
    struct CapsuleSwept {
        Vec3 from, to;
        float radius, height;
        std::uint32_t mask, self;
        std::uintptr_t selfGroup;
    };
    struct CapsuleOverlapTested {
        Vec3 centre;
        float radius, height;
        std::uint32_t mask, self;
        std::uintptr_t selfGroup;
    };
    using Event = std::variant<CrowdCreated, Avoidance, AgentAdded, AgentRemoved, AgentParameters,
                               MoveRequested, MoveReset, AgentParked, CrowdUpdated, AgentSnapped, Body,
                               BodyRemoved, BodyMoved, WorldStepped, RayTested, SphereSwept, ContactTested,
                               PairIgnored, CapsuleSwept, CapsuleOverlapTested>;
    struct Player;

    std::vector<Event> events_;
    std::vector<std::size_t> frameStarts_;
};

}  // namespace hunt::bench
