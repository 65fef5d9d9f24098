#pragma once
// The lion's death: once its creature health reaches 0 it swaps the running body for the death body and
// switches off the navigation agent, which ends the walk of its LionAI. It happens once; there is no way
// back. Counting the kill is the level's business, through the creature's death event.

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class LionDeathHandler : public Component {
  public:
    Ref<GameObject> runningAnimationBody;  // shown while alive; optional
    Ref<GameObject> deathAnimationBody;    // shown after death; optional
    Ref<CreatureHealth> creatureHealth;    // the source of the hit points
    Ref<GameObject> navAgentObject;        // the object that carries the lion's agent
    Ref<NavMeshAgent> navAgent;            // found on navAgentObject at start

    void TriggerDeath();

  protected:
    void start() override;
    void update() override;
};

}  // namespace hunt
