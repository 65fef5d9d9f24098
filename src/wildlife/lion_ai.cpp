#include "wildlife/lion_ai.h"

namespace hunt {

void LionAI::start() {
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (waypoints.empty()) {
        Log::error("Waypoints not set or empty for LionAI script.");
        return;
    }
    SetRandomWaypoint();
}

void LionAI::SetRandomWaypoint() {
    if (waypoints.empty()) return;
    currentWaypointIndex = engine().random().Range(0, static_cast<int>(waypoints.size()));
    // A dead lion's agent is switched off: it takes no more orders (asking would only log the engine's
    // complaint), but the walk goes on choosing, as nothing stops it.
    NavMeshAgent* a = navAgent.get();
    const GameObject* target = waypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
    if (a && a->isActiveAndEnabled() && a->isOnNavMesh()) {
        a->isStopped = false;
        if (target) a->setDestination(target->transform().position());
    }
    hasReachedWaypoint = false;
    startCoroutine(CheckIfReachedWaypoint());
}

Coroutine LionAI::CheckIfReachedWaypoint() {
    while (!hasReachedWaypoint) {
        const GameObject* target = waypoints[static_cast<std::size_t>(currentWaypointIndex)].get();
        if (target && distance(transform().position(), target->transform().position()) <= reachDistance) {
            hasReachedWaypoint = true;
            if (NavMeshAgent* a = navAgent.get(); a && a->isActiveAndEnabled()) a->isStopped = true;
            co_await WaitForSeconds{kStandSeconds};
            // The check started here takes over; this one ends, so one check runs at a time.
            SetRandomWaypoint();
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace hunt
