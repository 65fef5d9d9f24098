#pragma once
// Removes a dead creature's body a few seconds after its hit points reach 0, first leaving its gun pickup
// in the level and freeing the arrows stuck in it so that they drop and can be picked up again.

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class RemoveBody : public Component {
  public:
    float bodyStayTime = 5.f;  // seconds
    Ref<GameObject> GunPickup;
    Ref<CreatureHealth> creatureHealth;

    Coroutine RemoveBodyAfterDelay();

  protected:
    void awake() override;
    void update() override;

  private:
    bool removing_ = false;
};

}  // namespace hunt
