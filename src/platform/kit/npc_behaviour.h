#pragma once
// What the kit's NPC roles need of the game's NPC behaviour. The kit cannot know the game's component, so
// the roster, the spawn source and the player's use command reach it through this interface, which the
// behaviour implements; the rules behind each operation are the game's.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hunt {

class NpcSpawnSource;
class PatrolRoute;

class NpcBehaviour : public Component {
  public:
    // The roster's move-followers order: whether this NPC is one it sends.
    virtual bool TakesMoveOrder() const = 0;
    // A move order: the NPC's guard point becomes `position`; with `runToPos` it runs there and holds.
    virtual void GoToPosition(Vec3 position, bool runToPos) = 0;
    // Leaves follow mode (the move-followers order sends followers away).
    virtual void StopFollowing() = 0;
    // Says one of its move lines; false when it has none, so that the next NPC of the order may speak.
    virtual bool SayMoveLine() = 0;
    // The spawn source's writes on an NPC it has just made, before its spawn sequence reads them.
    virtual void Spawned(NpcSpawnSource& source, bool huntPlayer, PatrolRoute* route, int firstWaypoint) = 0;
    // The player uses this NPC.
    virtual void CommandNPC() = 0;
    // The side it fights for (the roster keeps its NPCs by faction).
    virtual int Faction() const = 0;
};

}  // namespace hunt
