#pragma once
// A prey that bolts: when its level starts it runs along the navigation mesh for the failure zone, and it
// stops where it falls once its health is gone (a dead prey entering the zone must not fail the level).

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt::content {

class PreyFlight : public Component {
  public:
    Ref<GameObject> refuge;  // where it runs: the level's failure zone

  protected:
    void start() override {
        NavMeshAgent* agent = getComponent<NavMeshAgent>();
        if (agent && refuge) agent->setDestination(refuge->transform().position());
    }
    void update() override {
        const CreatureHealth* health = getComponent<CreatureHealth>();
        if (!health || !health->dead()) return;
        if (NavMeshAgent* agent = getComponent<NavMeshAgent>()) agent->setEnabled(false);
        setEnabled(false);
    }
};

}  // namespace hunt::content
