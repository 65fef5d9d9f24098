#pragma once
// A body on a scene object. Kinematic bodies go where their transform puts them (they push dynamic bodies
// and raise trigger contacts, but gravity and contacts do not move them); dynamic bodies fall under gravity,
// collide, and write their pose back to the transform after every physics step.
//
// A dynamic body is simulated with the first collider of its own object as its shape; further colliders on
// that object follow the transform like kinematic ones. Colliders without a Rigidbody are static, but they
// too follow their transform when something moves it.

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace hunt {

class GameObject;
class Rigidbody;

// The physics world as rigidbodies see it; it implements this, so that the rigidbody needs nothing of it.
class BodyRegistry {
  protected:
    friend class Rigidbody;
    virtual Vec3 velocityOf(const Rigidbody& rigidbody) const = 0;
    virtual void setVelocityOf(const Rigidbody& rigidbody, const Vec3& v) = 0;
    // Rebuilds the bodies of an object's colliders (a Rigidbody came, went or changed kind).
    virtual void refreshObject(GameObject& object) = 0;
    ~BodyRegistry() = default;
};

class Rigidbody : public Component {
  public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.f;  // kilograms

    // Linear velocity in metres per second; zero for kinematic bodies and bodies not in the world.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Between enable and disable; a Rigidbody being torn down is already out.
    bool inWorld() const { return inWorld_; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    bool inWorld_ = false;
};

}  // namespace hunt
