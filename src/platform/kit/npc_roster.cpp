#include "platform/kit/npc_roster.h"

namespace hunt {

int NpcRoster::MoveFollowers(Vec3 point) {
    int sent = 0;
    bool spoken = false;
    // A copy: an order may be given from inside a listener that changes the roster.
    const std::vector<Ref<NpcBehaviour>> npcs = Npcs;
    for (const Ref<NpcBehaviour>& r : npcs) {
        NpcBehaviour* npc = r.get();
        if (!npc || !npc->TakesMoveOrder()) continue;
        npc->GoToPosition(point, true);
        npc->StopFollowing();
        if (!spoken) spoken = npc->SayMoveLine();
        ++sent;
    }
    return sent;
}

}  // namespace hunt
