#pragma once
// A roaming animal that walks from waypoint to waypoint on the navigation mesh: to the editor's first
// waypoint, a wait there, then on to a different waypoint drawn at random, for the life of the object.
//
// Waypoints are the scene's marker objects; the walker reads their positions and never changes them.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class AICharacterNavMesh : public Component {
  public:
    std::vector<Ref<GameObject>> waypoints;  // the markers' transforms are read through their objects
    Ref<NavMeshAgent> agent;                 // the agent on this object, found at start
    int currentWaypointIndex = 0;            // the waypoint being walked to; the editor's value is the first
    float waitTimeAtWaypoint = 2.f;          // seconds

  protected:
    void start() override;

  private:
    Coroutine MoveToWaypoints();
    void goTo(int index);
};

}  // namespace hunt
