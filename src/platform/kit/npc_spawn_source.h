#pragma once
// The first-person kit's NPC spawn source: a point that makes NPCs when asked and keeps count of the ones
// alive. The scene content says how to make one (`makeNpc`, which builds the NPC's object at the source,
// active, and returns its behaviour); the source then tells the new NPC where it came from, whether it hunts
// the player and which route it patrols, and sends it running: to the player when it hunts, else to the
// route's first waypoint. NPCs leave `spawnedNpcs` at death.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/kit/npc_behaviour.h"
#include "platform/kit/patrol_route.h"

namespace hunt {

class NpcSpawnSource : public Component {
  public:
    bool huntPlayer = false;       // NPCs from this source go straight for the player
    Ref<PatrolRoute> patrolRoute;  // the route its NPCs patrol; none: they stand watch where they are made
    int firstWaypoint = 1;         // 1-based number of the waypoint they run to first
    int maxAlive = 0;              // NPCs of this source alive at once; 0: no limit
    std::function<NpcBehaviour*(NpcSpawnSource&)> makeNpc;
    std::vector<Ref<NpcBehaviour>> spawnedNpcs;  // alive, in spawn order
    int spawnCount = 0;                          // NPCs made so far, dead ones included

    // Makes one NPC; null when the source has no recipe or is at its limit.
    NpcBehaviour* Spawn();
    void Unregister(const Component& npc) {
        std::erase_if(spawnedNpcs, [&](const Ref<NpcBehaviour>& r) { return !r || r.get() == &npc; });
    }
};

}  // namespace hunt
