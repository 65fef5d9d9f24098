#pragma once
// An arrow loosed from a bow. It flies under the physics world's gravity as a swept ray: each frame from
// just above where it was to where it is now, so that no frame's step can carry it through a thin trunk or a
// deer's leg, nor a shallow shot under the ground it skims.
// The first thing that ray strikes on `hitMask` (never the archer) stops it: the strike takes effect as any
// shot's does, the bow's shot record is filled in, and the arrow sticks there as the kit's StuckArrow (a
// kinematic rigidbody and a trigger box), a child of what it struck, so it rides along with a creature.
//
// An arrow that struck the world is a pickup at once, and one stuck in a creature becomes one when the
// creature dies: it is tagged "Usable", and the archer walking within `pickupRadius` takes it back into the
// bow's spare arrows. A body removed with its arrows (RemoveBody) drops them as pickups the same way. An
// arrow that flies `maxDistance` without striking anything is lost.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/ref.h"
#include "platform/kit/damage_source.h"
#include "platform/kit/layers.h"

namespace hunt {

class CreatureHealth;
class StuckArrow;
class WeaponHandler;

class ArrowFlight : public Component {
  public:
    enum class State : std::uint8_t { Flying, Stuck, Pickup };
    static constexpr const char* kPickupTag = "Usable";

    Vec3 velocity{0.f};  // metres per second
    float damage = 60.f;
    float maxDistance = 150.f;  // metres
    LayerMask hitMask = kShotLayers;
    float pickupRadius = 1.5f;  // metres
    float length = 0.8f;        // metres, tip to nock
    DamageSource source;
    Ref<GameObject> shooter;  // never struck; the one who can pick the arrow up
    Ref<WeaponHandler> bow;   // takes the arrow back
    int shotNumber = 0;

    State state = State::Flying;
    float travelled = 0.f;        // metres flown
    Ref<CreatureHealth> stuckIn;  // the creature it is stuck in, while it is
    std::string struck;           // the name of what it struck

  protected:
    void update() override;

  private:
    void fly(float dt);
    void stick(const RaycastHit& hit);
    void becomePickup();
    void pickUpIfNear();

    std::vector<RaycastHit> hits_;
};

}  // namespace hunt
