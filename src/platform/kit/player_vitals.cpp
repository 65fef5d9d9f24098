/*
 * Applies damage to the player and turns a use press into a command for the NPC in view. A hit is
 * written into the fields first and raises the event last, so listeners find those fields already
 * current. For a use press, a ray leaves the weapon's camera, or eye height when there is none,
 * and the first thing struck outside the player's own object decides.
 */
#include "platform/kit/player_vitals.h"

#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/kit/input_map.h"
#include "platform/kit/layers.h"
#include "platform/kit/npc_behaviour.h"
#include "platform/kit/shot.h"

namespace hunt {

namespace {
// Without a view to look through, the use command looks from about where the eyes are.
constexpr float kEyeHeight = 1.6f;
}  // namespace

void PlayerVitals::ApplyDamage(float damage, const DamageSource& source) {
    hitPoints -= damage;
    lastHit = source;
    lastHitTime = static_cast<float>(engine().time().time);
    // A hit without an attacker leaves the earlier position in place, so lastHitFrom can belong to
    // an older hit than lastHit.
    if (const GameObject* attacker = source.attacker.get()) lastHitFrom = attacker->transform().position();
    hitEvent.invoke(source);
}

NpcBehaviour* PlayerVitals::UseTarget() {
    const GameObject* weapons = weaponObj.get();
    const Camera* view = weapons ? weapons->getComponentInParent<Camera>() : nullptr;
    const Vec3 from = view ? view->transform().position() : transform().position() + kUp * kEyeHeight;
    const Vec3 along = view ? view->transform().forward() : transform().forward();
    engine().physics().raycastAll(from, along, useReach, kShotLayers, QueryTriggers::Ignore, hits_);
    const RaycastHit* hit = firstHitPast(hits_, &gameObject());
    GameObject* struck = hit ? hit->gameObject() : nullptr;
    NpcBehaviour* npc = struck ? struck->getComponentInParent<NpcBehaviour>() : nullptr;
    // A body does not answer.
    return npc && npc->isActiveAndEnabled() ? npc : nullptr;
}

void PlayerVitals::update() {
    const InputMap* input = getComponent<InputMap>();
    if (!input || !input->useDown || engine().time().deltaTime <= 0.f) return;
    if (NpcBehaviour* npc = UseTarget()) npc->CommandNPC();
}

}  // namespace hunt
