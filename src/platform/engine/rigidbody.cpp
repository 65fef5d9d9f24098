/*
 * Passes velocity reads and writes to the host's BodyRegistry while enabled, and asks it to
 * rebuild the object's bodies on enable and disable.
 */
#include "platform/engine/rigidbody.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene_host.h"

namespace hunt {

Vec3 Rigidbody::velocity() const {
    return inWorld_ ? gameObject().host().bodies().velocityOf(*this) : Vec3{0.f};
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (inWorld_) gameObject().host().bodies().setVelocityOf(*this, v);
}

void Rigidbody::onEnable() {
    inWorld_ = true;
    gameObject().host().bodies().refreshObject(gameObject());
}

void Rigidbody::onDisable() {
    // Cleared before the refresh, so that inWorld() already answers false during it.
    inWorld_ = false;
    gameObject().host().bodies().refreshObject(gameObject());
}

}  // namespace hunt
