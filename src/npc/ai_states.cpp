/*
 * Runs an NPC's stand-watch and patrol loops and takes the commands that steer them. On each pass,
 * both coroutines refresh the awareness range, look for a target and wait out AttackTarget before
 * moving again. Where they move depends on followPlayer, orderedMove and startPosition, which the
 * use command and move orders write and the loops read on a later pass. A loop changes mode by
 * starting another loop and returning at once.
 */
#include "npc/ai.h"

namespace hunt {

// Computed afresh from the tuning on every call, so the alarm factor never compounds and the range
// drops back by itself once kAlarmSeconds have passed since attackedTime.
void AI::updateRange() {
    attackRangeAmt =
        now() < attackedTime + kAlarmSeconds ? tuning.attackRange * kAlarmRangeFactor : tuning.attackRange;
}

void AI::switchOffPlayerCollisions() {
    GameObject* player = playerObj.get();
    Collider* capsule = MotorComponent ? MotorComponent->capsule.get() : nullptr;
    // Tried again on each pass of the loops until the player is active and has a capsule;
    // collisionState then stops the repeats.
    if (!player || !player->activeInHierarchy() || collisionState || !capsule) return;
    for (const Ref<Collider>& c : colliders)
        if (Collider* mine = c.get()) engine().physics().ignoreCollision(*mine, *capsule);
    collisionState = true;
}

bool AI::lookForTarget() {
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    // The outcome of this search is not used here: the pass still reports no target, and a hostile
    // can start an attack only through the checks above on a later pass.
    if (RosterComponent) FindClosestHostile(transform().position(), attackRangeAmt, tuning.factionNum);
    return false;
}

// Returns false only when the NPC is close enough and has been stopped. A missing player gives
// true, so Patrol does not take that case for standing still.
bool AI::follow(bool initializeAnim) {
    GameObject* player = playerObj.get();
    if (!player) return true;
    const float d = distance(player->transform().position(), transform().position());
    if (d <= tuning.pickNextDestDist) {
        standStill();
        return false;
    }
    // Two thresholds keep the gait from flickering. With the default 2.5 m, the NPC runs beyond 5
    // m; between 2.5 and 5 m it drops to a walk only once kFollowRunSeconds have passed since it
    // was last beyond 5 m.
    if (d > 2.f * tuning.pickNextDestDist) {
        speedAmt = tuning.runSpeed;
        lastRunTime = now();
    } else if (now() > lastRunTime + kFollowRunSeconds) {
        speedAmt = tuning.walkSpeed;
    }
    if (initializeAnim) InitializeAnim();
    TravelToPoint(player->transform().position());
    return true;
}

Coroutine AI::StandWatch() {
    for (;;) {
        if (tuning.huntPlayer) {
            startLoop(Loop::Spawn);
            co_return;
        }
        updateRange();
        switchOffPlayerCollisions();
        if (lookForTarget()) {
            attackSeq_ = startCoroutine(AttackTarget());
            co_await attackSeq_;
        }
        if (attackTime < now()) {
            if (followPlayer && !orderedMove) {
                follow(true);
            } else if (distance(startPosition, transform().position()) > tuning.pickNextDestDist) {
                speedAmt = orderedMove ? tuning.runSpeed : tuning.walkSpeed;
                InitializeAnim();
                TravelToPoint(startPosition);
            } else {
                standStill();
            }
        }
        if (animInit)
            co_await NextFrame{};
        else
            co_await WaitForSeconds{kStepSeconds};
    }
}

Coroutine AI::Patrol() {
    for (;;) {
        if (tuning.huntPlayer) {
            startLoop(Loop::Spawn);
            co_return;
        }
        PatrolRoute* route = tuning.patrolRoute.get();
        GameObject* way = curWayPoint.get();
        if (!way || !route) {
            startLoop(Loop::Watch);
            co_return;
        }
        // Copied before the waypoint can advance below, so the pass that arrives still uses the
        // old point and the next pass heads for the new one.
        const Vec3 wp = way->transform().position();
        const float d = distance(wp, transform().position());
        int i = 0;
        const int n = static_cast<int>(route->waypoints.size());
        while (i < n && route->waypoints[static_cast<std::size_t>(i)].get() != way)
            ++i;
        const bool holdHere = (tuning.patrolOnce && i == n - 1) || n == 1;
        if (holdHere) {
            if (d < tuning.pickNextDestDist) {
                speedAmt = 0.f;
                // The final waypoint becomes the guard point; otherwise StandWatch would walk the
                // NPC back to its earlier startPosition.
                startPosition = wp;
                startLoop(Loop::Watch);
                co_return;
            }
        } else if (d < tuning.pickNextDestDist && i < n) {
            curWayPoint = Ref<GameObject>(PickNextWaypoint(i));
            if (spawned) {
                tuning.walkOnPatrol = true;
                // The spawn source sent this NPC running to its first waypoint as an ordered move; left
                // standing, that order would end the patrol right there in stand watch. It has arrived, so
                // the order is done and the NPC walks its route from here.
                orderedMove = false;
            }
        }
        updateRange();
        switchOffPlayerCollisions();
        if (lookForTarget()) {
            attackSeq_ = startCoroutine(AttackTarget());
            co_await attackSeq_;
            co_await WaitForSeconds{kStepSeconds};
            continue;
        }
        if (attackTime >= now()) {
            co_await WaitForSeconds{kStepSeconds};
            continue;
        }
        // Equal flags mean patrol: neither is set, or a follower has also been given an ordered
        // move. With followPlayer alone the NPC follows; with orderedMove alone it runs to
        // startPosition and then stands watch.
        if (orderedMove == followPlayer) {
            speedAmt = tuning.walkOnPatrol ? tuning.walkSpeed : tuning.runSpeed;
            TravelToPoint(wp);
        } else if (followPlayer) {
            if (!follow(false) && attackFinished && attackTime < now())
                if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
        } else if (distance(startPosition, transform().position()) > tuning.pickNextDestDist) {
            speedAmt = tuning.runSpeed;
            TravelToPoint(startPosition);
        } else {
            standStill();
            if (attackFinished && attackTime < now())
                if (Animator* anim = AnimatorComponent.get()) anim->setInteger("AnimState", 0);
            startLoop(Loop::Watch);
            co_return;
        }
        co_await WaitForSeconds{kStepSeconds};
    }
}

// Walks the route back and forth, with countBackwards remembering the direction: three waypoints
// give 0, 1, 2, 1, 0, 1. A single waypoint is its own successor, and an empty or missing route
// gives null.
GameObject* AI::PickNextWaypoint(int index) {
    const PatrolRoute* route = tuning.patrolRoute.get();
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

// Only records the order; the running loop does the moving. Without runToPos a following NPC goes
// on following, since orderedMove is what overrides followPlayer.
void AI::GoToPosition(Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

// ---------------------------------------------------------------- the use command and voice lines

bool AI::jokeIsPlaying() const {
    return tuning.jokeFx && jokePlaying + tuning.jokeFx.lengthSeconds >= now();
}

void AI::playLine(const AudioClip& clip, float spatialBlend) {
    AudioSource* fx = vocalFx.get();
    if (!fx) return;
    fx->clip = clip;
    fx->pitch = engine().random().Range(0.94f, 1.f);
    fx->spatialBlend = spatialBlend;
    fx->PlayOneShot(clip);  // over whatever the source is saying; an empty clip says nothing
}

void AI::sayLine(const AudioClip& first, const AudioClip& second) {
    playLine(engine().random().Range(0.f, 1.f) > 0.5f ? first : second, 1.f);
}

void AI::CommandNPC() {
    const float t = now();
    if (tuning.factionNum == 1 && tuning.followOnUse && t > commandedTime + kCommandSeconds) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = t;
        if (attackFinished && !turning)
            if (const GameObject* player = playerObj.get())
                startTurn(player->transform().position(), kCommandTurnSpeed, false);
        if (followPlayer) {
            if ((tuning.stayFx1 || tuning.stayFx2) && !jokeIsPlaying())
                sayLine(tuning.stayFx1, tuning.stayFx2);
            // Staying means staying here: without this, StandWatch would send the NPC back to its
            // old guard point.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            if ((tuning.followFx1 || tuning.followFx2) && !jokeIsPlaying())
                sayLine(tuning.followFx1, tuning.followFx2);
            followPlayer = true;
        }
    }
    // Counted on every use, also when the toggle above refused: it is the rapid pressing that tells the joke.
    if (!tuning.jokeFx || tuning.factionNum != 1 || !tuning.followOnUse) return;
    // The first press of a series has no earlier one to compare with, so it is measured against
    // itself and always counts.
    float since = t;
    if (jokeCount > 0)
        since = talkedTime;
    else
        talkedTime = t;
    if (t < since + kCommandSeconds) {
        talkedTime = t;
        ++jokeCount;
        // With jokeActivate at 33, the 34th press tells the joke. Each press must come within
        // kCommandSeconds of the one before; a slower one clears the count and is not counted
        // itself.
        if (jokeCount <= tuning.jokeActivate) return;
        const AudioClip& joke =
            !tuning.jokeFx2 || engine().random().Range(0.f, 1.f) > 0.5f ? tuning.jokeFx : tuning.jokeFx2;
        playLine(joke, 1.f);
        jokePlaying = t;
        jokeCount = 0;
    } else {
        jokeCount = 0;
    }
}

// ---------------------------------------------------------------- the kit's side

bool AI::TakesMoveOrder() const {
    return tuning.factionNum == 1 && (followPlayer || orderedMove) && !tuning.leadPlayer;
}

bool AI::BeginTurn() {
    if (!attackFinished || turning) return false;
    cancelRotate = false;
    return true;
}

bool AI::SayMoveLine() {
    if (!tuning.moveToFx1 && !tuning.moveToFx2) return false;
    // Said to the player wherever the NPC stands: not placed in the world.
    playLine(engine().random().Range(0.f, 1.f) > 0.5f ? tuning.moveToFx1 : tuning.moveToFx2, 0.f);
    return true;
}

void AI::Spawned(NpcSpawnSource& source, bool huntPlayer, PatrolRoute* route, int firstWaypoint) {
    SpawnSourceComponent = Ref<NpcSpawnSource>(source);
    // Can only switch hunter mode on: passing false leaves a value already set in the tuning as it
    // is.
    if (huntPlayer) tuning.huntPlayer = true;
    spawned = true;
    tuning.patrolRoute = Ref<PatrolRoute>(route);
    tuning.firstWaypoint = firstWaypoint;
    // The NPC runs at first; Patrol switches it to walking at the first waypoint it moves on from.
    tuning.walkOnPatrol = false;
    tuning.standWatch = false;
}

}  // namespace hunt
