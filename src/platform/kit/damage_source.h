#pragma once
// Who dealt a hit, as the kit's health roles hear of it: the player's weapons, an NPC's weapon, an explosion,
// or nobody known (a fall, a script's shortcut). NPCs turn on a known attacker; an explosion or an unknown
// source turns nobody.

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace hunt {

struct DamageSource {
    enum class Kind { Unknown, Player, Npc, Explosion };
    Kind kind = Kind::Unknown;
    Ref<GameObject> attacker;  // the player's or the NPC's own object; empty when unknown

    static DamageSource player(GameObject& player) { return {Kind::Player, Ref<GameObject>(player)}; }
    static DamageSource npc(GameObject& npc) { return {Kind::Npc, Ref<GameObject>(npc)}; }
};

}  // namespace hunt
