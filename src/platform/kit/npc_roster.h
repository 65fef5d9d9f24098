#pragma once
// The first-person kit's NPC roster: the registry of live NPCs of a level, on the object named
// "NPC Manager". The single live roster is reached through `Instance`, which reads as empty once the scene
// is gone. NPCs register at creation and leave at death (or when their spawn chance removes them).

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/kit/npc_behaviour.h"

namespace hunt {

class NpcRoster : public Component {
  public:
    static inline Ref<NpcRoster> Instance;

    std::vector<Ref<NpcBehaviour>> Npcs;  // live NPCs, in registration order

    void Register(NpcBehaviour& npc) { Npcs.emplace_back(npc); }
    void Unregister(const Component& npc) {
        std::erase_if(Npcs, [&](const Ref<NpcBehaviour>& r) { return !r || r.get() == &npc; });
    }

    // Sends every NPC that takes move orders (the player's followers) running to `point`, out of follow mode;
    // the first of them with a move line says it. Returns how many were sent.
    int MoveFollowers(Vec3 point);

  protected:
    void awake() override { Instance = Ref<NpcRoster>(*this); }
};

}  // namespace hunt
