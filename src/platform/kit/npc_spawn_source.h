#pragma once
// The first-person kit's NPC spawn source: a point that created NPCs and keeps count of the ones alive.
// The behaviour component is told which source made it and unregisters from it at death.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace hunt {

class NpcSpawnSource : public Component {
  public:
    bool huntPlayer = false;  // NPCs from this source go straight for the player
    std::vector<Ref<Component>> spawnedNpcs;

    void Unregister(const Component& npc) {
        std::erase_if(spawnedNpcs, [&](const Ref<Component>& r) { return !r || r.get() == &npc; });
    }
};

}  // namespace hunt
