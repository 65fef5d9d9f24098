/*
 * Polls a creature's hit points in update and, at 0 or below, shows the death by switching objects
 * and components on and off. References are tested at each use, so a missing body or agent drops
 * its own step and leaves the others working.
 */
#include "wildlife/lion_death_handler.h"

namespace hunt {

void LionDeathHandler::start() {
    if (GameObject* running = runningAnimationBody.get()) running->setActive(true);
    if (GameObject* death = deathAnimationBody.get()) death->setActive(false);
    if (!creatureHealth) Log::error("CreatureHealth component is not assigned to the LionDeathHandler.");
    GameObject* agentObject = navAgentObject.get();
    if (!agentObject) {
        Log::error("NavMeshAgent object is not assigned to the LionDeathHandler.");
        return;
    }
    navAgent = Ref<NavMeshAgent>(agentObject->getComponent<NavMeshAgent>());
    if (!navAgent) Log::error("No NavMeshAgent found on the assigned object " + agentObject->name() + ".");
}

void LionDeathHandler::update() {
    const CreatureHealth* health = creatureHealth.get();
    if (health && health->hitPoints <= 0.f) TriggerDeath();
}

void LionDeathHandler::TriggerDeath() {
    if (GameObject* running = runningAnimationBody.get()) running->setActive(false);
    if (GameObject* death = deathAnimationBody.get()) death->setActive(true);
    if (NavMeshAgent* a = navAgent.get()) a->setEnabled(false);
    // Disabling itself ends the polling; otherwise every later update would run the death again.
    setEnabled(false);
}

}  // namespace hunt
