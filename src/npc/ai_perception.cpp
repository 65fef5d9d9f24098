/*
 * Chooses whom the NPC goes after and decides whether it can see or hear that target. CanSeeTarget
 * runs testSight, which drops a lost target, lets hearAndTrackPlayer react to the player's shots
 * and leaning, and last casts a ray in lookAtTarget. FindClosestHostile picks between the player
 * and the roster's NPCs, and its pick is judged by the next sight test. Results pass through
 * shared fields; target and targetEyeHeight must change together, because the aim point is built
 * from both.
 */
#include <cmath>
#include <limits>

#include "npc/ai.h"

namespace hunt {

namespace {

// Climbs the parents, so a collider on a limb or other child counts as part of the whole body.
bool isSelfOrChildOf(const Transform* t, const GameObject& root) {
    for (; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

Vec3 eyePointOf(const GameObject& o, float height) {
    return o.transform().position() + o.transform().up() * height;
}

}  // namespace

GameObject* AI::leanObject() const {
    return MotorComponent ? MotorComponent->leanObj.get() : nullptr;
}

float AI::playerEyeHeight() const {
    return MotorComponent ? MotorComponent->capsuleHeight * kPlayerEyeFraction : 0.f;
}

void AI::targetPlayerBody() {
    target = playerTransform;
    targetEyeHeight = playerEyeHeight();
}

// Hostility need not be mutual: faction 3 attacks every other number, while a faction outside 1 to
// 3 attacks nobody. IsHostile(3, 0) is true, IsHostile(0, 3) is false.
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
        // Stealth shortens the range for the player alone: with range 40 and sneakRangeMod 0.5 a
        // crouched player must be nearer than 20. Once a shot has been heard the full range
        // applies again.
        if (motor->crouched)
            playerRange = tuning.sneakRangeMod * range;
        else if (motor->prone)
            playerRange = tuning.sneakRangeMod * kProneRangeFactor * range;
    }
    // An inactive player (between lives, or not placed yet) is nobody to choose: the sight test would drop
    // it at once, and choosing it again every step would hide a real enemy for good.
    const GameObject* player = playerTransform.get();
    const bool playerThere = player && player->activeInHierarchy();
    const float playerDistance = playerThere ? distance(position, player->transform().position())
                                             : std::numeric_limits<float>::infinity();

    // The roster's grid finds the nearest hostile NPC that a walk of its list in order would (ties keep the
    // earlier), looking only round the position and only at hostile factions.
    float best = range;
    AI* found = nullptr;
    if (NpcRoster* roster = RosterComponent.get()) {
        found = static_cast<AI*>(roster->Closest(
            position, range, [faction](int other) { return IsHostile(faction, other); },
            [this](NpcBehaviour& npc) {
                const AI* other = dynamic_cast<const AI*>(&npc);
                // The same for NPCs on inactive objects (and behaviours switched off).
                return other && other != this && other->isActiveAndEnabled();
            }));
        if (found) best = distance(position, found->transform().position());
    }
    // The player must be strictly nearer than the closest hostile NPC, and faction 1 does not pick
    // the player by distance. huntPlayer overrides both rules. If neither branch applies, the
    // present target stays.
    if (playerThere &&
        ((faction != 1 && playerDistance < playerRange && playerDistance < best) || tuning.huntPlayer)) {
        targetPlayerBody();
        TargetAIComponent.reset();
    } else if (found) {
        TargetAIComponent = Ref<AI>(*found);
        targetEyeHeight = found->tuning.eyeHeight;
        target = Ref<GameObject>(found->gameObject());
        lastVisibleTargetPosition = eyePointOf(found->gameObject(), found->tuning.eyeHeight);
    }
}

AI::Sight AI::CanSeeTarget() {
    lastSight = testSight();
    return lastSight;
}

AI::Sight AI::testSight() {
    const float t = now();
    if (t < spawnTime + kSettleSeconds) return Sight::Settling;

    const AI* targetAI = TargetAIComponent.get();
    const GameObject* tgt = target.get();
    // OnDeath switches the behaviour off, so a killed NPC is let go here through the enabled test.
    // Both links are cleared together, leaving the next search a clean start.
    if ((TargetAIComponent && !(targetAI && targetAI->enabled())) || (tgt && !tgt->activeInHierarchy())) {
        target.reset();
        TargetAIComponent.reset();
        targetVisible = false;
        heardTarget = false;
        return Sight::TargetLost;
    }
    // A faction 1 NPC skips the player's noise and leaning until the player has attacked it. A
    // heard shot ends the test before any ray is cast; lookForTarget accepts heardPlayer without
    // sight.
    if ((tuning.factionNum != 1 || playerAttacked) && hearAndTrackPlayer(t)) return Sight::HeardShot;
    return lookAtTarget(t);
}

// True means a shot was heard in this very call. Switching the aim between the player's body and
// the lean object returns false, so that lookAtTarget goes on to test the new aim point.
bool AI::hearAndTrackPlayer(float t) {
    const PlayerMotor* motor = MotorComponent.get();
    GameObject* player = playerTransform.get();
    if (!motor || !motor->capsule || !player) return false;
    GameObject* lean = leanObject();
    const GameObject* tgt = target.get();
    const Vec3 chest = player->transform().position() + upVec * playerEyeHeight();
    const float d = distance(eyePoint(), chest);

    // Having no target counts as well, which lets an idle NPC notice the shot. One that is
    // fighting another NPC does not turn round for it.
    const bool targetIsPlayer = !tgt || tgt == player || (lean && tgt == lean);
    WeaponInventory* inventory = WeaponInventoryComponent.get();
    WeaponHandler* handler = inventory ? inventory->CurrentWeaponHandler.get() : nullptr;
    if (!heardPlayer && !tuning.huntPlayer && t > motor->dropTime + kDropDeafSeconds &&
        d < tuning.listenRange && targetIsPlayer && handler) {
        CurrentWeaponHandler = Ref<WeaponHandler>(*handler);
        // The test runs in steps and would seldom fall on the exact moment of firing, so a shot
        // stays audible for kShotHeardSeconds after its start.
        if (t < handler->shootStartTime + kShotHeardSeconds && !handler->silentShots) {
            if (lean && tgt == lean) {
                targetEyeHeight = 0.f;
                pursueTarget = true;
            } else {
                targetPlayerBody();
            }
            // While this time runs, lookAtTarget skips its behind-the-back rule, so the player
            // cannot slip out of notice by standing behind the NPC.
            timeout = t + kSearchSeconds;
            heardPlayer = true;
            return true;
        }
    }
    if (tuning.huntPlayer) targetPlayerBody();
    // Aim moves to the lean object only for an alerted NPC, beyond kLeanNearDistance and with a
    // lean above kLeanMin. Coming close or straightening up brings it back to the body. The eye
    // height is 0 there because the lean object's own position is the aim point.
    if (d < attackRangeAmt && lean) {
        const float leanAmount = std::abs(motor->leanAmt);
        if (d > kLeanNearDistance && leanAmount > kLeanMin && target.get() == player &&
            (t < attackedTime + kAlarmSeconds || heardPlayer)) {
            targetEyeHeight = 0.f;
            target = Ref<GameObject>(*lean);
        }
        if ((d < kLeanNearDistance || leanAmount < kLeanMin) && target.get() == lean) targetPlayerBody();
    }
    return false;
}

AI::Sight AI::lookAtTarget(float t) {
    GameObject* tgt = target.get();
    const AI* targetAI = TargetAIComponent.get();
    const GameObject* player = playerTransform.get();
    const GameObject* lean = leanObject();
    const bool playerTarget = tgt && (tgt == player || (lean && tgt == lean));
    if (!(playerTarget || (targetAI && targetAI->enabled() && tgt))) {
        targetVisible = false;
        return Sight::NoTarget;
    }
    const Vec3 eye = eyePoint();
    targetPos = eyePointOf(*tgt, targetEyeHeight);
    targetDistance = distance(eye, targetPos);
    // A target practically at the eye would mean dividing by zero and spreading NaN into the dot
    // product and the ray; a zero vector stands in.
    targetDirection = targetDistance > 0.00001f ? (targetPos - eye) / targetDistance : Vec3{0.f};
    // updateRange scales this limit for kAlarmSeconds after a hit, so the same distance may pass
    // or fail depending on the alarm. Failing here saves the ray.
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return Sight::OutOfRange;
    }
    // The hit list is reused from test to test: no allocation once it has grown to the scene's needs.
    // Trigger zones are left out of the ray: they are not surfaces, and never block the view.
    engine().physics().raycastAll(eye, targetDirection, targetDistance, searchMask, QueryTriggers::Ignore,
                                  hits);
    // The view counts as clear until a hit proves otherwise: an empty hit list ends in Seen.
    sightBlocked = false;

    const PlayerMotor* motor = MotorComponent.get();
    const bool sprinting = motor && motor->sprintActive;
    // The dot product is 1 straight ahead, 0 at the side and -1 directly behind. A player at the
    // NPC's back goes unnoticed only if nothing has given them away: no search time left, no
    // recent hit, no heard shot and no sprinting. NPC targets are not excused this way.
    if (!tuning.huntPlayer && timeout < t && t > attackedTime + kAlarmSeconds && playerTarget &&
        !heardPlayer && !sprinting && glm::dot(targetDirection, transform().forward()) < kBehindDot) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return Sight::BackTurned;
    }
    playerIsBehind = false;
    const Collider* capsule = motor ? motor->capsule.get() : nullptr;
    const Collider* leanCol = motor ? motor->leanCollider.get() : nullptr;
    // The walk stops at the first foreign surface or at the target, so it needs the hits ordered
    // nearest first; otherwise a wall behind the target could block it.
    for (const RaycastHit& hit : hits) {
        const Collider* c = hit.collider.get();
        const Transform* ht = hit.transform();
        if (!c || !ht) continue;
        const bool onTarget = isSelfOrChildOf(ht, *tgt);
        // The ray starts at the NPC's own eye and may strike its own colliders, which are passed
        // over.
        const bool onSelf = isSelfOrChildOf(ht, gameObject());
        if (!onTarget && !onSelf) {
            sightBlocked = true;
            break;
        }
        // A friendly NPC does not shoot through the player who stands in its line of fire.
        if (tuning.factionNum == 1 && !playerAttacked && tgt != player && (c == capsule || c == leanCol)) {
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
        return Sight::Seen;
    }
    // An attackTime still ahead of now marks the other NPC as busy attacking. Within listenRange
    // it is then heard through the wall, and heardTarget lets lookForTarget report it although
    // sight failed.
    if (targetAI && !tuning.huntPlayer && targetAI->attackTime > t &&
        distance(transform().position(), targetAI->transform().position()) < tuning.listenRange) {
        timeout = t + kSearchSeconds;
        heardTarget = true;
    }
    targetVisible = false;
    return Sight::Blocked;
}

// Runs to where the target actually is, not to where it was last seen. It does nothing during an
// unfinished attack, when TravelToPoint would refuse the order too.
void AI::SearchTarget() {
    if (!attackFinished) return;
    GameObject* tgt = target.get();
    const AI* targetAI = TargetAIComponent.get();
    const bool playerTarget = tgt && (isPlayerBody(tgt) || isLean(tgt));
    if (!playerTarget && !(targetAI && targetAI->enabled())) {
        // With nobody left to search for, clearing damaged lets OnHit turn the NPC on a new
        // attacker; while it is set, OnHit ignores the source of further hits.
        timeout = 0.f;
        damaged = false;
        return;
    }
    if (!tuning.huntPlayer && tgt) {
        speedAmt = tuning.runSpeed;
        TravelToPoint(tgt->transform().position());
    }
}

}  // namespace hunt
