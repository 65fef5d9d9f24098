#pragma once
// The first-person kit's move trigger: a zone on the player's way that sends the player's followers on to a
// point ahead (cover by a rock, a bank to watch from). The player's body entering the zone sends every
// follower the roster's move-followers order would send (the same pick, out of follow mode, the same move
// line), running to `destination` (the trigger's own position when unset), once per entry; with `once` it
// sends them the first time only.
//
// Decided: the trigger sees its order through. Each NPC it sends is marked `followed` while it runs; once it
// is within its arrival distance of the point it turns to face the player who sent it, as it does for a use
// command (the same speed and time, not attacking), and the mark goes. An NPC given another order on the
// way (a use command, the roster's order) or gone loses the mark without the turn: it is not this order's
// any more. One sent on by another trigger is that trigger's to watch and to mark.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace hunt {

class NpcBehaviour;

class MoveTrigger : public Component {
  public:
    Ref<GameObject> destination;
    bool once = true;
    int timesSent = 0;  // entries that sent followers (whether or not anybody was following)
    int lastSent = 0;   // how many followers the latest entry sent

    static constexpr float kFaceTurnSpeed = 10.f;
    static constexpr float kFaceTurnSeconds = 2.f;

  protected:
    void onTriggerEnter(Collider& other) override;
    void update() override;

  private:
    struct Sent {
        Ref<NpcBehaviour> npc;
        Vec3 point{0.f};
    };
    Ref<GameObject> sender_;  // the player whose entry sent them: faced on arrival
    std::vector<Sent> onTheWay_;
};

}  // namespace hunt
