#include "npc/ai.h"

namespace hunt {

// Watch and patrol are not built yet: an NPC reaches its first state and holds there, standing at its start
// position or walking to its first waypoint, and fights only in hunter mode.
Coroutine AI::StandWatch() {
    co_return;
}
Coroutine AI::Patrol() {
    co_return;
}
}  // namespace hunt
