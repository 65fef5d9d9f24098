#include "npc/ai.h"
#include "view/camera_control.h"

namespace hunt {

namespace {

void collectColliders(GameObject& o, std::vector<Ref<Collider>>& out) {
    for (Collider* c : o.getComponents<Collider>())
        out.emplace_back(*c);
    for (Transform* child : o.transform().children())
        collectColliders(child->gameObject(), out);
}

}  // namespace

Transform& AI::model() const {
    GameObject* o = objectWithAnims.get();
    return o ? o->transform() : transform();
}

AudioSource& AI::makeSource(float volume) {
    AudioSource& s = gameObject().addComponent<AudioSource>();
    s.spatialBlend = 1.f;
    s.setVolume(volume);
    s.pitch = 1.f;
    s.dopplerLevel = 0.f;
    s.bypassEffects = s.bypassListenerEffects = s.bypassReverbZones = true;
    s.maxDistance = 10.f;
    s.linearRolloff = true;
    s.playOnAwake = false;
    return s;
}

void AI::onEnable() {
    myTransform = Ref<GameObject>(gameObject());
    upVec = Vec3{0.f, 1.f, 0.f};
    startPosition = transform().position();
    timeout = 0.f;
    attackedTime = -16.f;
    if (tuning.jokeFx) jokePlaying = -2.f * tuning.jokeFx.lengthSeconds;
    collisionState = false;
    // The two sources are made on the first enable only: adding a new pair at every re-enable would pile
    // up sources on the object while the old ones kept their clips.
    if (!footstepsFx) footstepsFx = Ref<AudioSource>(makeSource(tuning.footStepVol));
    if (!vocalFx) vocalFx = Ref<AudioSource>(makeSource(tuning.vocalVol));
    searchMask = kSightLayers;
    if (!objectWithAnims) objectWithAnims = Ref<GameObject>(gameObject());
    AnimatorComponent = Ref<Animator>(objectWithAnims->getComponent<Animator>());

    // NPCs placed in a scene are enabled while it loads, before the camera controller has started: a
    // missing weapon object (or controller) leaves the inventory link empty rather than failing.
    Camera* cam = Camera::main(engine());
    CameraControl* control = cam ? cam->getComponent<CameraControl>() : nullptr;
    if (control) {
        playerObj = control->playerObj;
        if (GameObject* weapon = control->weaponObj.get())
            WeaponInventoryComponent =
                Ref<WeaponInventory>(weapon->getComponentInChildren<WeaponInventory>(true));
    }
    playerTransform = playerObj;
    MotorComponent = Ref<PlayerMotor>(playerObj ? playerObj->getComponent<PlayerMotor>() : nullptr);
    NpcWeaponComponent = Ref<NpcWeapon>(getComponent<NpcWeapon>());
    HealthComponent = Ref<CreatureHealth>(getComponent<CreatureHealth>());
    colliders.clear();
    collectColliders(gameObject(), colliders);
    attackRangeAmt = tuning.attackRange;
    if (!spawned) {
        // A shot or turn cut short here clears its own flag (see Shoot and RotateTowards).
        stopAllCoroutines();
        startLoop(Loop::Spawn);
    }
}

// The engine's start hook stands for the creation step: it runs once, after the first enable, and before
// the NPC's first frame, so an NPC removed by its spawn chance never plays a frame.
void AI::start() {
    if (NpcRoster::Instance) {
        NPCMgrObj = Ref<GameObject>(engine().find("NPC Manager"));
        RosterComponent = Ref<NpcRoster>(NPCMgrObj ? NPCMgrObj->getComponent<NpcRoster>() : nullptr);
        if (NpcRoster* roster = RosterComponent.get()) roster->Register(*this);
    }
    Camera* cam = Camera::main(engine());
    if (CameraControl* control = cam ? cam->getComponent<CameraControl>() : nullptr) {
        playerObj = control->playerObj;
        playerTransform = playerObj;
    }
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    // The NPC hears of its own hits and death from its health: the kit's health cannot know this
    // component, so the rules that follow a hit live here (see ai_health.cpp).
    if (CreatureHealth* health = getComponent<CreatureHealth>()) {
        initialHitPoints_ = health->hitPoints;
        health->hitEvent.bind(*this, [](AI& ai, const DamageSource& source) { ai.OnHit(source); });
        health->dieEvent.bind(*this, &AI::OnDeath);
    }
    if (engine().random().Range(0.f, 1.f) > tuning.randomSpawnChance) {
        if (NpcRoster* roster = RosterComponent.get()) roster->Unregister(*this);
        engine().destroy(gameObject());
    }
}

bool AI::running(CoroutineHandle h) const {
    return h && engine().scheduler().isRunning(h);
}

void AI::startLoop(Loop kind) {
    loop_ = kind;
    switch (kind) {
        case Loop::Spawn: loopSeq_ = startCoroutine(SpawnNPC()); break;
        case Loop::Watch: loopSeq_ = startCoroutine(StandWatch()); break;
        case Loop::Patrol: loopSeq_ = startCoroutine(Patrol()); break;
        case Loop::None: loopSeq_ = {}; break;
    }
}

Coroutine AI::SpawnNPC() {
    co_await WaitForSeconds{kSpawnDelay};
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    NavMeshAgent* a = agent.get();
    if (a) {
        a->setEnabled(false);
        a->setEnabled(true);
        a->speed = tuning.runSpeed;
        a->acceleration = kAgentAcceleration;
        if (!a->isOnNavMesh()) co_await NextFrame{};
    }
    if (!agent || !agent->isOnNavMesh()) {
        Log::error(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC "
            "closer to navmesh.");
        co_return;
    }
    spawnTime = now();
    startCoroutine(PlayFootSteps());
    if (objectWithAnims.get() != &gameObject()) startCoroutine(UpdateModelYaw());

    if (tuning.huntPlayer) {
        tuning.factionNum = 2;
        if (NpcRoster* roster = RosterComponent.get()) roster->FactionChanged(*this);
        target = playerTransform;
        targetEyeHeight = playerEyeHeight();
        if (GameObject* t = target.get())
            lastVisibleTargetPosition = t->transform().position() + t->transform().up() * targetEyeHeight;
        tuning.attackRange = 2048.f;
        attackSeq_ = startCoroutine(AttackTarget());
        speedAmt = tuning.runSpeed;
        if (GameObject* p = playerTransform.get()) TravelToPoint(p->transform().position());
        co_return;
    }
    PatrolRoute* route = tuning.patrolRoute.get();
    GameObject* first = nullptr;
    // A waypoint number outside the route is a content error; it is read as no route rather than past the
    // end of the list.
    if (route && tuning.firstWaypoint >= 1 &&
        static_cast<std::size_t>(tuning.firstWaypoint) <= route->waypoints.size())
        first = route->waypoints[static_cast<std::size_t>(tuning.firstWaypoint - 1)].get();
    if (!tuning.standWatch && first) {
        curWayPoint = Ref<GameObject>(*first);
        speedAmt = tuning.runSpeed;
        startPosition = first->transform().position();
        TravelToPoint(startPosition);
        startLoop(Loop::Patrol);
        co_return;
    }
    TravelToPoint(startPosition);
    startLoop(Loop::Watch);
}

void AI::ChangeFaction(int factionChange) {
    target.reset();
    tuning.factionNum = factionChange;
    if (NpcRoster* roster = RosterComponent.get()) roster->FactionChanged(*this);
}

void AI::TravelToPoint(Vec3 position) {
    if (!attackFinished) return;
    NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
    a->setDestination(position);
    a->isStopped = false;
    a->speed = speedAmt;
    SetSpeed(speedAmt);
}

// Footsteps follow the requested speed: above the walking speed the run interval, a walking speed the walk
// interval, and a stop (speed 0) silences the feet and brings back the idle model yaw. A path still being
// planned counts as moving: every travel order asks for its speed in the same frame as its new path, which
// the crowd plans on a later frame.
void AI::SetSpeed(float speed) {
    const NavMeshAgent* a = agent.get();
    const bool moving =
        a && a->isActiveAndEnabled() && a->isOnNavMesh() && (a->hasPath() || a->pathPending());
    if (speed <= 0.f)
        stepInterval = 0.f;
    else if (speed > tuning.walkSpeed && moving)
        stepInterval = tuning.runStepTime;
    else if (moving)
        stepInterval = tuning.walkStepTime;
}

void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

bool AI::isDead() const {
    const CreatureHealth* h = HealthComponent.get();
    return h && h->dead();
}

AI::Activity AI::activity() const {
    if (isDead()) return Activity::Dead;
    if (running(shotSeq_)) return Activity::Shooting;
    if (running(attackSeq_)) return Activity::Attacking;
    if (running(loopSeq_)) return Activity::Idle;
    return Activity::Inert;
}

AI::Loop AI::loop() const {
    return running(loopSeq_) ? loop_ : Loop::None;
}

std::string_view AI::activityName(Activity a) {
    switch (a) {
        case Activity::Inert: return "inert";
        case Activity::Idle: return "idle";
        case Activity::Attacking: return "attacking";
        case Activity::Shooting: return "shooting";
        case Activity::Dead: return "dead";
    }
    return "?";
}

std::string_view AI::loopName(Loop l) {
    switch (l) {
        case Loop::None: return "none";
        case Loop::Spawn: return "spawn";
        case Loop::Watch: return "watch";
        case Loop::Patrol: return "patrol";
    }
    return "?";
}

std::string_view AI::sightName(Sight s) {
    switch (s) {
        case Sight::Settling: return "settling";
        case Sight::TargetLost: return "target lost";
        case Sight::HeardShot: return "heard a shot";
        case Sight::NoTarget: return "no target";
        case Sight::OutOfRange: return "out of range";
        case Sight::BackTurned: return "back turned";
        case Sight::Blocked: return "blocked";
        case Sight::Seen: return "seen";
    }
    return "?";
}

}  // namespace hunt
