#pragma once
// What the kit's NPC roles need of the game's NPC behaviour. The kit cannot know the game's component, so
// the roster, the spawn source and the player's use command reach it through this interface, which the
// behaviour implements; the rules behind each operation are the game's.

#include "platform/engine/component.h"
#include "platform/engine/coroutine.h"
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

    // The move trigger's side. A turn toward `position`, run as the NPC's own sequence.
    virtual Coroutine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) = 0;
    // Whether a turn may start now, by the rule of the use command's turn; when it may, a cancel left behind
    // by an earlier move order is dropped, or the new turn would end before its first step.
    virtual bool BeginTurn() = 0;
    // Whether the NPC is still running to `point` on a move order (no use command or other order since).
    virtual bool HeadingTo(Vec3 point) const = 0;
    // How close to a point counts as there.
    virtual float ArrivalDistance() const = 0;

    // Sent by a move trigger and not there yet; only the trigger writes it, so that it knows which NPCs it
    // still has to watch arrive.
    bool followed = false;
};

}  // namespace hunt
