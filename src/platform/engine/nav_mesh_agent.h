#pragma once
// A navigation-mesh agent: moves its object along the baked mesh toward a destination, on Detour's crowd.
//
// The agent joins the crowd when it is enabled, at the mesh point nearest its object within twice its radius
// across and its height up or down; farther away it is off the mesh (isOnNavMesh false) and stays where it
// is until it is warped, re-enabled, or its object is moved near the mesh. A disabled agent leaves the crowd:
// it neither moves nor steers its object, and re-enabling it starts afresh from where its object stands.
// Moving the object by hand moves the agent there too (as a warp), keeping its destination.
//
// A new path is pending from setDestination until the crowd has planned it to the end, which is the next
// navigation step at the earliest (frame step 3 of the next frame) and longer for paths that need the crowd's
// path queue. While pending, remainingDistance still reports the path the agent had before (0 if none).
// With autoBraking the agent slows so as to stop just inside stoppingDistance from its destination; within
// it, the agent counts as arrived and stands, keeping its path (hasPath stays true until resetPath or a new
// order). Every order ends in bounded time: the agent arrives, or, when its remaining distance has not
// shrunk for two seconds (its mark is taken, or it is boxed in), it gives up: it drops the path and stands,
// and pathStatus() reads PathInvalid until the next order.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hunt {

enum class NavMeshPathStatus {
    PathComplete,  // the path reaches the destination (or there is no order)
    PathPartial,   // the destination cannot be reached; the path ends at the nearest point it can
    PathInvalid,   // the agent gave up on its last order, or no path could be planned
};

class NavMeshAgent;

// The navigation's crowd as its agents see it; the navigation implements it, so that the agent needs nothing
// of it. Each call answers for one agent, which asks through its own operations of the same names.
class AgentCrowd {
  protected:
    friend class NavMeshAgent;
    virtual void add(NavMeshAgent& agent) = 0;
    virtual void remove(NavMeshAgent& agent) = 0;
    // Puts the agent into the crowd at the mesh point nearest `position`, if one is near.
    virtual bool place(NavMeshAgent& agent, const Vec3& position, bool keepDestination) = 0;
    virtual bool requestMove(NavMeshAgent& agent, const Vec3& target) = 0;
    // The crowd's side of resetPath.
    virtual void resetMove(NavMeshAgent& agent) = 0;
    virtual bool pathPending(const NavMeshAgent& agent) const = 0;
    virtual bool hasPath(const NavMeshAgent& agent) const = 0;
    virtual float remainingDistance(const NavMeshAgent& agent) const = 0;
    // Past the agent's own give-up, which it answers itself.
    virtual NavMeshPathStatus pathStatus(const NavMeshAgent& agent) const = 0;
    virtual Vec3 velocityOf(const NavMeshAgent& agent) const = 0;
    ~AgentCrowd() = default;
};

class NavMeshAgent : public Component {
  public:
    float speed = 3.5f;            // metres per second, the top speed along the path
    float angularSpeed = 120.f;    // degrees per second, turning the object toward its motion
    float acceleration = 8.f;      // metres per second squared
    float stoppingDistance = 0.f;  // metres short of the destination at which the agent stands
    float radius = 0.5f;           // metres
    float height = 2.f;            // metres
    bool autoBraking = true;       // slow down so as to stop at stoppingDistance
    bool isStopped = false;        // the agent stands (braking at its acceleration) but keeps its path
    bool updatePosition = true;    // the agent writes its position to the transform
    bool updateRotation = true;    // the agent turns its object toward its motion

    // Plans a path to the mesh point nearest `target`; false (and an error logged) when the agent is not on
    // the mesh, false when no mesh point lies near the target.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    // Drops the path; the agent stands.
    void resetPath();
    // Moves the agent to the mesh point nearest `position`, dropping its path; false when none is near.
    bool warp(const Vec3& position);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool pathPending() const;
    bool hasPath() const;
    // Metres along the path from the agent to its destination; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;
    NavMeshPathStatus pathStatus() const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class Navigation;
    int crowdIndex_ = -1;  // slot in the crowd while on the mesh
    bool hasDestination_ = false;
    Vec3 destination_{0.f};
    Vec3 lastPlaced_{0.f};    // where the agent last put its object
    Vec3 lastCrowdPos_{0.f};  // the crowd's place for it then
    // Progress toward the current order, for the give-up rule.
    float bestRemaining_ = -1.f;  // metres; -1 before the first measure
    float stallSeconds_ = 0.f;
    bool gaveUp_ = false;
    bool standing_ = false;        // it was given no speed for this frame's crowd step
    bool parked_ = false;          // left out of the crowd's work while it stands (see Navigation)
    float parkedRemaining_ = 0.f;  // metres, its remaining distance when it was parked
};

}  // namespace hunt
