/*
 * Reports changes in what NPCs are doing by comparing each one's present activity with the one
 * remembered from the last call. An attack or a death is therefore said once, not on every frame
 * it lasts.
 */
#include "app/npc_timeline.h"

#include <algorithm>

#include "npc/ai.h"

namespace hunt::app {

std::string NpcTimeline::names(const Engine& engine) {
    std::string out;
    for (const AI* ai : engine.findObjectsOfType<AI>()) {
        out += (out.empty() ? "" : ", ") + ai->gameObject().name() + " (faction " +
               std::to_string(ai->tuning.factionNum) + ")";
    }
    return out;
}

void NpcTimeline::watch(const Engine& engine, const std::function<void(const std::string&)>& say) {
    for (AI* ai : engine.findObjectsOfType<AI>()) {
        auto it = std::find_if(seen_.begin(), seen_.end(), [ai](const Seen& s) { return s.npc.get() == ai; });
        // A newcomer starts as neither attacking nor dead, so one already attacking is reported at
        // once.
        if (it == seen_.end()) it = seen_.insert(seen_.end(), Seen{Ref<AI>(*ai)});
        const AI::Activity now = ai->activity();
        // Going from Attacking to Shooting stays one attack.
        const bool attacking = now == AI::Activity::Attacking || now == AI::Activity::Shooting;
        const bool dead = now == AI::Activity::Dead;
        const std::string& name = ai->gameObject().name();
        if (attacking && !it->attacking)
            say("npc " + name + " attacks " + (ai->target ? ai->target->name() : std::string("nobody")));
        if (dead && !it->dead) say("npc " + name + " died");
        it->attacking = attacking;
        it->dead = dead;
    }
    // Forgets NPCs whose reference has gone empty.
    std::erase_if(seen_, [](const Seen& s) { return !s.npc; });
}

}  // namespace hunt::app
