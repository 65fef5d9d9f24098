#pragma once
// The first-person kit's NPC roster: the registry of live NPCs of a level, on the object named
// "NPC Manager". The kit does not know the game's behaviour component, so it holds the NPCs as components;
// the single live roster is reached through `Instance`, which reads as empty once the scene is gone.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace hunt {

class NpcRoster : public Component {
  public:
    static inline Ref<NpcRoster> Instance;

    std::vector<Ref<Component>> Npcs;  // live NPCs, in registration order

    void Register(Component& npc) { Npcs.emplace_back(npc); }
    void Unregister(const Component& npc) {
        std::erase_if(Npcs, [&](const Ref<Component>& r) { return !r || r.get() == &npc; });
    }

  protected:
    void awake() override { Instance = Ref<NpcRoster>(*this); }
};

}  // namespace hunt
