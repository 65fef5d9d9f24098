#include "npc/ai.h"

namespace hunt {

// Watch, patrol and the attack are not built yet: an NPC reaches its first state and holds there, standing
// at its start position or walking to its first waypoint, and never fights. Hunters still run at the player.
Coroutine AI::StandWatch() {
    co_return;
}
Coroutine AI::Patrol() {
    co_return;
}
Coroutine AI::AttackTarget() {
    co_return;
}

}  // namespace hunt
