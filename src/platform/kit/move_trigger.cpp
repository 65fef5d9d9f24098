#include "platform/kit/move_trigger.h"

#include "platform/engine/collider.h"
#include "platform/kit/npc_roster.h"
#include "platform/kit/player_vitals.h"

namespace hunt {

void MoveTrigger::onTriggerEnter(Collider& other) {
    // The body's capsule; its lean head is on the same player and must not send them twice.
    if (!other.gameObject().getComponent<PlayerVitals>()) return;
    if (once && timesSent > 0) return;
    NpcRoster* roster = NpcRoster::Instance.get();
    if (!roster || !roster->isActiveAndEnabled()) return;
    const GameObject* to = destination.get();
    lastSent = roster->MoveFollowers((to ? to->transform() : transform()).position());
    ++timesSent;
}

}  // namespace hunt
