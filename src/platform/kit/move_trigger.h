#pragma once
// The first-person kit's move trigger: a zone on the player's way that sends the player's followers on to a
// point ahead (cover by a rock, a bank to watch from), the way the roster's move-followers order does. The
// player's body entering the zone sends every follower the roster would send, running to `destination` (the
// trigger's own position when unset), once per entry; with `once` it sends them the first time only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace hunt {

class MoveTrigger : public Component {
  public:
    Ref<GameObject> destination;
    bool once = true;
    int timesSent = 0;  // entries that sent followers (whether or not anybody was following)
    int lastSent = 0;   // how many followers the latest entry sent

  protected:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace hunt
