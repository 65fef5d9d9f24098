#include "platform/kit/weapon_pickup.h"

#include "platform/engine/engine.h"
#include "platform/kit/layers.h"
#include "platform/kit/player_vitals.h"
#include "platform/kit/shot.h"
#include "platform/kit/weapon_handler.h"
#include "platform/kit/weapon_inventory.h"

namespace hunt {

namespace {
constexpr float kReachHeight = 1.f;  // metres above the player's feet from which the pickup reach counts
// What the falling gun lands on: the ground and everything solid in the level, never a trigger zone.
constexpr LayerMask kRestLayers = kShotLayers;
}  // namespace

void WeaponPickup::update() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.f) return;
    switch (state) {
        case State::Carried:
            if (transform().parent()) return;
            state = State::Falling;
            velocity = Vec3{0.f};
            return fall(dt);
        case State::Falling: return fall(dt);
        case State::Lying: return pickUpIfNear();
    }
}

void WeaponPickup::fall(float dt) {
    Transform& t = transform();
    const Vec3 from = t.position();
    const Vec3 v0 = velocity;
    velocity += engine().physics().gravity() * dt;
    const Vec3 step = (v0 + velocity) * (0.5f * dt);
    const float reach = glm::length(step) + restHeight;
    if (reach <= restHeight) return;
    // Ahead of the drop by its own half thickness, so that it comes to rest on the surface, not in it.
    engine().physics().raycastAll(from, step, reach, kRestLayers, QueryTriggers::Ignore, hits_);
    if (const RaycastHit* hit = firstHitPast(hits_, &gameObject())) {
        t.setPosition(hit->point + glm::normalize(-step) * restHeight);
        velocity = Vec3{0.f};
        state = State::Lying;
        gameObject().setTag(kPickupTag);
        return;
    }
    t.setPosition(from + step);
    // Far below every level: nothing to land on.
    if (t.position().y < -1000.f) engine().destroy(gameObject());
}

void WeaponPickup::pickUpIfNear() {
    if (!player_) player_ = Ref<PlayerVitals>(engine().findObjectOfType<PlayerVitals>());
    const PlayerVitals* player = player_.get();
    if (!player) return;
    const Vec3 hands = player->transform().position() + kUp * kReachHeight;
    if (distance(hands, transform().position()) > pickupRadius) return;
    const GameObject* weapons = player->weaponObj.get();
    WeaponInventory* inv = weapons ? weapons->getComponent<WeaponInventory>() : nullptr;
    if (inv) {
        for (const Ref<WeaponHandler>& w : inv->weapons)
            if (WeaponHandler* h = w.get(); h && h->weaponName == weaponName) h->reserveAmmo += rounds;
    }
    engine().destroy(gameObject());
}

}  // namespace hunt
