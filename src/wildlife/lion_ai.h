#pragma once
// The lion's walk: to a waypoint drawn at random (the same one may come up again), a stop once it is within
// a straight-line reach of it, 2 s standing, then the next draw. Its death is the LionDeathHandler's work,
// which switches the agent off; the walk then has nothing left to steer.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class LionAI : public Component {
  public:
    static constexpr float kStandSeconds = 2.f;  // standing at a reached waypoint

    std::vector<Ref<GameObject>> waypoints;  // the markers' transforms are read through their objects
    Ref<NavMeshAgent> navAgent;              // the agent on this object, found at start
    float reachDistance = 1.5f;              // metres, straight line, at which a waypoint counts as reached
    bool hasReachedWaypoint = false;         // from arrival until the next waypoint is chosen
    int currentWaypointIndex = 0;

    void SetRandomWaypoint();

  protected:
    void start() override;

  private:
    Coroutine CheckIfReachedWaypoint();
};

}  // namespace hunt
