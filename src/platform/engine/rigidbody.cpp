/*
 * Relays velocity calls to the physics world, and has it refresh the object on enable and disable.
 */
#include "platform/engine/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace hunt {

Vec3 Rigidbody::velocity() const {
    return inWorld_ ? engine().physics().velocityOf(*this) : Vec3{0.f};
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (inWorld_) engine().physics().setVelocityOf(*this, v);
}

void Rigidbody::onEnable() {
    // Set first, so inWorld() already reads true during the refresh.
    inWorld_ = true;
    engine().physics().refreshObject(gameObject());
}

void Rigidbody::onDisable() {
    inWorld_ = false;
    engine().physics().refreshObject(gameObject());
}

}  // namespace hunt
