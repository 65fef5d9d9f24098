#pragma once
// The first-person kit's weapon pickup: a gun carried on an NPC's body that stays in the level when the body
// goes. While it hangs under something it does nothing; once nothing holds it (the body's removal lets go of
// it) it drops under the physics world's gravity until it meets the ground, or anything solid, and lies
// there. Lying there, it is tagged "Usable", and the player walking within `pickupRadius` takes its rounds
// into the spare rounds of the player's weapon of the same name, and it is gone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"

namespace hunt {

class PlayerVitals;

class WeaponPickup : public Component {
  public:
    enum class State : std::uint8_t { Carried, Falling, Lying };
    static constexpr const char* kPickupTag = "Usable";

    std::string weaponName = "Rifle";  // the player's weapon whose spare rounds it fills
    int rounds = 5;                    // spare rounds it gives
    float pickupRadius = 1.5f;         // metres from the player's hands
    float restHeight = 0.05f;          // metres above the ground at which it lies (half its thickness)

    State state = State::Carried;
    Vec3 velocity{0.f};  // metres per second, while falling

  protected:
    void update() override;

  private:
    void fall(float dt);
    void pickUpIfNear();

    std::vector<RaycastHit> hits_;
    Ref<PlayerVitals> player_;
};

}  // namespace hunt
