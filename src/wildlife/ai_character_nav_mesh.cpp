#include "wildlife/ai_character_nav_mesh.h"

namespace hunt {

void AICharacterNavMesh::start() {
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (waypoints.empty()) {
        Log::warning("No waypoints assigned for the AI character.");
        return;
    }
    // An editor index outside the list would read past it: such a walker starts at the first waypoint.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size()))
        currentWaypointIndex = 0;
    startCoroutine(MoveToWaypoints());
}

void AICharacterNavMesh::goTo(int index) {
    NavMeshAgent* a = agent.get();
    const GameObject* target = waypoints[static_cast<std::size_t>(index)].get();
    // A missing agent, an agent switched off, or a waypoint that is gone: nothing to steer, and asking a
    // switched-off agent would only log the engine's complaint every round.
    if (a && a->isActiveAndEnabled() && a->isOnNavMesh() && target)
        a->setDestination(target->transform().position());
}

Coroutine AICharacterNavMesh::MoveToWaypoints() {
    goTo(currentWaypointIndex);
    for (;;) {
        const NavMeshAgent* a = agent.get();
        if (a && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance) {
            co_await WaitForSeconds{waitTimeAtWaypoint};
            const int count = static_cast<int>(waypoints.size());
            // With a single waypoint there is no different one to draw: the walker stays at it and waits
            // there round after round instead of redrawing for ever.
            if (count > 1) {
                int next = currentWaypointIndex;
                while (next == currentWaypointIndex)
                    next = engine().random().Range(0, count);
                currentWaypointIndex = next;
            }
            goTo(currentWaypointIndex);
        }
        co_await NextFrame{};
    }
}

}  // namespace hunt
