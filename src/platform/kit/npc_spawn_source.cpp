/*
 * Refuses or makes one NPC per call: it clears empty references, checks the recipe and the limit,
 * then builds the NPC, lists it, briefs it through Spawned and sends it running. A refusal returns
 * null before the count or the list grows.
 */
#include "platform/kit/npc_spawn_source.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/kit/player_vitals.h"

namespace hunt {

NpcBehaviour* NpcSpawnSource::Spawn() {
    // Goes before the limit test, so that references gone empty without Unregister don't use up
    // places under maxAlive.
    std::erase_if(spawnedNpcs, [](const Ref<NpcBehaviour>& r) { return !r; });
    if (!makeNpc) {
        Log::error(gameObject().name() + " has no NPC to spawn.");
        return nullptr;
    }
    if (maxAlive > 0 && static_cast<int>(spawnedNpcs.size()) >= maxAlive) return nullptr;
    NpcBehaviour* npc = makeNpc(*this);
    if (!npc) return nullptr;
    ++spawnCount;
    spawnedNpcs.emplace_back(*npc);
    PatrolRoute* route = patrolRoute.get();
    npc->Spawned(*this, huntPlayer, route, firstWaypoint);
    if (huntPlayer) {
        if (const PlayerVitals* player = engine().findObjectOfType<PlayerVitals>())
            npc->GoToPosition(player->transform().position(), true);
    } else if (route && firstWaypoint >= 1 &&
               static_cast<std::size_t>(firstWaypoint) <= route->waypoints.size()) {
        // Numbers start at 1, so firstWaypoint 1 reads waypoints[0]; on a route of three, 0 or 4
        // gives no run order.
        if (const GameObject* wp = route->waypoints[static_cast<std::size_t>(firstWaypoint - 1)].get())
            npc->GoToPosition(wp->transform().position(), true);
    }
    return npc;
}

}  // namespace hunt
