#include "platform/kit/move_trigger.h"

#include <algorithm>

#include "platform/engine/collider.h"
#include "platform/kit/npc_behaviour.h"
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
    const Vec3 point = (to ? to->transform() : transform()).position();
    sender_ = Ref<GameObject>(other.gameObject());
    lastSent = roster->MoveFollowers([&](NpcBehaviour& npc) {
        npc.followed = true;
        npc.GoToPosition(point, true);
        // An NPC sent again by a later entry is watched once, for the latest point.
        const auto known =
            std::find_if(onTheWay_.begin(), onTheWay_.end(), [&](const Sent& s) { return s.npc == &npc; });
        if (known != onTheWay_.end())
            known->point = point;
        else
            onTheWay_.push_back({Ref<NpcBehaviour>(npc), point});
    });
    ++timesSent;
}

void MoveTrigger::update() {
    if (onTheWay_.empty()) return;
    std::erase_if(onTheWay_, [&](const Sent& sent) {
        NpcBehaviour* npc = sent.npc.get();
        if (!npc) return true;
        if (!npc->isActiveAndEnabled() || !npc->HeadingTo(sent.point)) {
            npc->followed = false;
            return true;
        }
        if (distance(npc->transform().position(), sent.point) > npc->ArrivalDistance()) {
            // Marked again every frame: a trigger that sent it earlier clears the mark as it lets it go.
            npc->followed = true;
            return false;
        }
        npc->followed = false;
        const GameObject* player = sender_.get();
        if (player && npc->BeginTurn())
            npc->startCoroutine(
                npc->RotateTowards(player->transform().position(), kFaceTurnSpeed, kFaceTurnSeconds, false));
        return true;
    });
}

}  // namespace hunt
