#include "wildlife/hit_body.h"

namespace hunt {

void HitBody::start() {
    if (waypoints.empty()) {
        for (GameObject* o : engine().findGameObjectsWithTag(kWaypointTag))
            waypoints.emplace_back(o);
    }
    MoveToNextWaypoint();
}

void HitBody::MoveToNextWaypoint() {
    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return;
    // An index the editor left outside the list starts the round again at the first waypoint.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= count) currentWaypointIndex = 0;
    NavMeshAgent* a = navAgent.get();
    const GameObject* target = waypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
    if (a && a->isActiveAndEnabled() && a->isOnNavMesh() && target)
        a->setDestination(target->transform().position());
    currentWaypointIndex = (currentWaypointIndex + 1) % count;
}

}  // namespace hunt
