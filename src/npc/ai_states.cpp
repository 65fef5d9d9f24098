#include "npc/ai.h"

namespace hunt {

void AI::updateRange() {
    attackRangeAmt = now() < attackedTime + 6.f ? attackRange * 6.f : attackRange;
}

void AI::switchOffPlayerCollisions() {
    GameObject* player = playerObj.get();
    Collider* capsule = MotorComponent ? MotorComponent->capsule.get() : nullptr;
    if (!player || !player->activeInHierarchy() || collisionState || !capsule) return;
    for (const Ref<Collider>& c : colliders)
        if (Collider* mine = c.get()) engine().physics().ignoreCollision(*mine, *capsule);
    collisionState = true;
}

bool AI::lookForTarget() {
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    if (RosterComponent) FindClosestHostile(transform().position(), attackRangeAmt, factionNum);
    return false;
}

bool AI::follow(bool initializeAnim) {
    GameObject* player = playerObj.get();
    if (!player) return true;
    const float d = distance(player->transform().position(), transform().position());
    if (d <= pickNextDestDist) {
        standStill();
        return false;
    }
    if (d > 2.f * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now();
    } else if (now() > lastRunTime + 2.f) {
        speedAmt = walkSpeed;
    }
    if (initializeAnim) InitializeAnim();
    TravelToPoint(player->transform().position());
    return true;
}

Coroutine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            startCoroutine(SpawnNPC());
            co_return;
        }
        updateRange();
        switchOffPlayerCollisions();
        if (lookForTarget()) co_await startCoroutine(AttackTarget());
        if (attackTime < now()) {
            if (followPlayer && !orderedMove) {
                follow(true);
            } else if (distance(startPosition, transform().position()) > pickNextDestDist) {
                speedAmt = orderedMove ? runSpeed : walkSpeed;
                InitializeAnim();
                TravelToPoint(startPosition);
            } else {
                standStill();
            }
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await WaitForSeconds{0.3f};
    }
}

Coroutine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            startCoroutine(SpawnNPC());
            co_return;
        }
        PatrolRoute* route = patrolRoute.get();
        GameObject* way = curWayPoint.get();
        if (!way || !route) {
            startCoroutine(StandWatch());
            co_return;
        }
        const Vec3 wp = way->transform().position();
        const float d = distance(wp, transform().position());
        int i = 0;
        const int n = static_cast<int>(route->waypoints.size());
        while (i < n && route->waypoints[static_cast<std::size_t>(i)].get() != way)
            ++i;
        const bool holdHere = (patrolOnce && i == n - 1) || n == 1;
        if (holdHere) {
            if (d < pickNextDestDist) {
                speedAmt = 0.f;
                startPosition = wp;
                startCoroutine(StandWatch());
                co_return;
            }
        } else if (d < pickNextDestDist && i < n) {
            curWayPoint = Ref<GameObject>(PickNextWaypoint(i));
            if (spawned) walkOnPatrol = true;
        }
        updateRange();
        switchOffPlayerCollisions();
        if (lookForTarget()) {
            co_await startCoroutine(AttackTarget());
            co_await WaitForSeconds{0.3f};
            continue;
        }
        if (attackTime >= now()) {
            co_await WaitForSeconds{0.3f};
            continue;
        }
        if (orderedMove == followPlayer) {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            TravelToPoint(wp);
        } else if (followPlayer) {
            if (!follow(false) && attackFinished && attackTime < now())
                if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
        } else if (distance(startPosition, transform().position()) > pickNextDestDist) {
            speedAmt = runSpeed;
            TravelToPoint(startPosition);
        } else {
            standStill();
            if (attackFinished && attackTime < now())
                if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
            startCoroutine(StandWatch());
            co_return;
        }
        co_await WaitForSeconds{0.3f};
    }
}

GameObject* AI::PickNextWaypoint(int index) {
    const PatrolRoute* route = patrolRoute.get();
    const int n = route ? static_cast<int>(route->waypoints.size()) : 0;
    if (n < 2) return n == 1 ? route->waypoints[0].get() : nullptr;
    int next;
    if (!countBackwards) {
        if (index < n - 1) {
            next = index + 1;
        } else {
            next = index - 1;
            countBackwards = true;
        }
    } else if (index > 0) {
        next = index - 1;
    } else {
        next = 1;
        countBackwards = false;
    }
    return route->waypoints[static_cast<std::size_t>(next)].get();
}

void AI::GoToPosition(Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

}  // namespace hunt
