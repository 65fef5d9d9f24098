#pragma once
// Sends an agent to the next waypoint in list order, cycling: once when it starts and again on every call of
// MoveToNextWaypoint (scene content decides who calls it, for example an animation event or a hit).
// Without an editor list it walks every object tagged "WayPoint" that is live when it starts.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class HitBody : public Component {
  public:
    static constexpr const char* kWaypointTag = "WayPoint";

    Ref<NavMeshAgent> navAgent;              // assigned by the scene, never looked up
    std::vector<Ref<GameObject>> waypoints;  // in visiting order; gathered by tag at start when empty
    int currentWaypointIndex = 0;            // the waypoint the next call sends the agent to

    void MoveToNextWaypoint();

  protected:
    void start() override;
};

}  // namespace hunt
