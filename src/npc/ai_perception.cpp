#include <cmath>

#include "npc/ai.h"

namespace hunt {

namespace {

bool isSelfOrChildOf(const Transform* t, const GameObject& root) {
    for (; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

Vec3 eyePoint(const GameObject& o, float height) {
    return o.transform().position() + o.transform().up() * height;
}

}  // namespace

GameObject* AI::leanObject() const {
    return MotorComponent ? MotorComponent->leanObj.get() : nullptr;
}

float AI::playerEyeHeight() const {
    return MotorComponent ? MotorComponent->capsuleHeight * 0.25f : 0.f;
}

void AI::targetPlayerBody() {
    target = playerTransform;
    targetEyeHeight = playerEyeHeight();
}

bool AI::IsHostile(int ownFaction, int otherFaction) {
    switch (ownFaction) {
        case 1: return otherFaction == 2 || otherFaction == 3;
        case 2: return otherFaction == 1 || otherFaction == 3;
        case 3: return otherFaction != 3;
        default: return false;
    }
}

void AI::FindClosestHostile(Vec3 position, float range, int faction) {
    float playerRange = range;
    const PlayerMotor* motor = MotorComponent.get();
    if (!heardPlayer && motor) {
        if (motor->crouched)
            playerRange = sneakRangeMod * range;
        else if (motor->prone)
            playerRange = sneakRangeMod * 0.75f * range;
    }
    const GameObject* player = playerTransform.get();
    const float playerDistance =
        player ? distance(position, player->transform().position()) : std::numeric_limits<float>::infinity();

    float best = range;
    AI* found = nullptr;
    if (NpcRoster* roster = RosterComponent.get()) {
        for (const Ref<Component>& r : roster->Npcs) {
            AI* other = dynamic_cast<AI*>(r.get());
            if (!other || other == this) continue;
            const float d = distance(position, other->transform().position());
            if (d < range && d < best && IsHostile(faction, other->factionNum)) {
                best = d;
                found = other;
            }
        }
    }
    if ((faction != 1 && playerDistance < playerRange && playerDistance < best) || huntPlayer) {
        targetPlayerBody();
        TargetAIComponent.reset();
    } else if (found) {
        TargetAIComponent = Ref<AI>(*found);
        targetEyeHeight = found->eyeHeight;
        target = Ref<GameObject>(found->gameObject());
        lastVisibleTargetPosition = eyePoint(found->gameObject(), found->eyeHeight);
    }
}

void AI::CanSeeTarget() {
    const float t = now();
    if (t < spawnTime + 1.f) return;

    AI* targetAI = TargetAIComponent.get();
    GameObject* tgt = target.get();
    if ((TargetAIComponent && !(targetAI && targetAI->enabled())) || (tgt && !tgt->activeInHierarchy())) {
        target.reset();
        TargetAIComponent.reset();
        targetVisible = false;
        heardTarget = false;
        return;
    }

    const Vec3 eye = transform().position() + upVec * eyeHeight;
    const PlayerMotor* motor = MotorComponent.get();
    GameObject* player = playerTransform.get();
    GameObject* lean = leanObject();
    if ((factionNum != 1 || playerAttacked) && motor && motor->capsule && player) {
        const Vec3 chest = player->transform().position() + upVec * playerEyeHeight();
        const float d = distance(eye, chest);
        const bool targetIsPlayer = !tgt || tgt == player || (lean && tgt == lean);
        WeaponInventory* inventory = WeaponInventoryComponent.get();
        WeaponHandler* handler = inventory ? inventory->CurrentWeaponHandler.get() : nullptr;
        if (!heardPlayer && !huntPlayer && t > motor->dropTime + 2.5f && d < listenRange && targetIsPlayer &&
            handler) {
            CurrentWeaponHandler = Ref<WeaponHandler>(*handler);
            if (t < handler->shootStartTime + 2.f && !handler->silentShots) {
                if (lean && tgt == lean) {
                    targetEyeHeight = 0.f;
                    pursueTarget = true;
                } else {
                    targetPlayerBody();
                }
                timeout = t + 6.f;
                heardPlayer = true;
                return;
            }
        }
        if (huntPlayer) targetPlayerBody();
        tgt = target.get();
        if (d < attackRangeAmt && lean) {
            const float leanAmount = std::abs(motor->leanAmt);
            if (d > 2.f && leanAmount > 0.1f && tgt == player && (t < attackedTime + 6.f || heardPlayer)) {
                targetEyeHeight = 0.f;
                target = Ref<GameObject>(*lean);
            }
            if ((d < 2.f || leanAmount < 0.1f) && target.get() == lean) targetPlayerBody();
        }
        tgt = target.get();
    }

    targetAI = TargetAIComponent.get();
    const bool playerTarget = tgt && (tgt == player || (lean && tgt == lean));
    if (!(playerTarget || (targetAI && targetAI->enabled() && tgt))) {
        targetVisible = false;
        return;
    }
    targetPos = eyePoint(*tgt, targetEyeHeight);
    targetDistance = distance(eye, targetPos);
    targetDirection = targetDistance > 0.00001f ? (targetPos - eye) / targetDistance : Vec3{0.f};
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    // The hit list is reused from test to test: no allocation once it has grown to the scene's needs.
    engine().physics().raycastAll(eye, targetDirection, targetDistance, searchMask, QueryTriggers::Ignore,
                                  hits);
    sightBlocked = false;

    const bool sprinting = motor && motor->sprintActive;
    if (!huntPlayer && timeout < t && t > attackedTime + 6.f && playerTarget && !heardPlayer && !sprinting &&
        glm::dot(targetDirection, transform().forward()) < -0.45f) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;
    const Collider* capsule = motor ? motor->capsule.get() : nullptr;
    const Collider* leanCol = motor ? motor->leanCollider.get() : nullptr;
    for (const RaycastHit& hit : hits) {
        const Collider* c = hit.collider.get();
        const Transform* ht = hit.transform();
        if (!c || !ht) continue;
        const bool onTarget = isSelfOrChildOf(ht, *tgt);
        const bool onSelf = isSelfOrChildOf(ht, gameObject());
        if (!onTarget && !onSelf) {
            sightBlocked = true;
            break;
        }
        if (factionNum == 1 && !playerAttacked && tgt != player && (c == capsule || c == leanCol)) {
            sightBlocked = true;
            break;
        }
        if (onTarget) {
            attackHit = hit;
            break;
        }
    }
    if (!sightBlocked) {
        pursueTarget = lean && tgt == lean;
        targetVisible = true;
        return;
    }
    if (targetAI && !huntPlayer && targetAI->attackTime > t &&
        distance(transform().position(), targetAI->transform().position()) < listenRange) {
        timeout = t + 6.f;
        heardTarget = true;
    }
    targetVisible = false;
}

void AI::SearchTarget() {
    if (!attackFinished) return;
    GameObject* tgt = target.get();
    const AI* targetAI = TargetAIComponent.get();
    const bool playerTarget = tgt && (isPlayerBody(tgt) || isLean(tgt));
    if (!playerTarget && !(targetAI && targetAI->enabled())) {
        timeout = 0.f;
        damaged = false;
        return;
    }
    if (!huntPlayer && tgt) {
        speedAmt = runSpeed;
        TravelToPoint(tgt->transform().position());
    }
}

}  // namespace hunt
