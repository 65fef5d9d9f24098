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
    if (jokeFx) jokePlaying = -2.f * jokeFx.lengthSeconds;
    collisionState = false;
    // The two sources are made on the first enable only: adding a new pair at every re-enable would pile
    // up sources on the object while the old ones kept their clips.
    if (!footstepsFx) footstepsFx = Ref<AudioSource>(makeSource(footStepVol));
    if (!vocalFx) vocalFx = Ref<AudioSource>(makeSource(vocalVol));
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
    attackRangeAmt = attackRange;
    if (!spawned) {
        stopAllCoroutines();
        startCoroutine(SpawnNPC());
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
    if (engine().random().Range(0.f, 1.f) > randomSpawnChance) {
        if (NpcRoster* roster = RosterComponent.get()) roster->Unregister(*this);
        engine().destroy(gameObject());
    }
}

Coroutine AI::SpawnNPC() {
    co_await WaitForSeconds{0.1f};
    agent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    NavMeshAgent* a = agent.get();
    if (a) {
        a->setEnabled(false);
        a->setEnabled(true);
        a->speed = runSpeed;
        a->acceleration = 60.f;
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

    if (huntPlayer) {
        factionNum = 2;
        target = playerTransform;
        targetEyeHeight = MotorComponent ? MotorComponent->capsuleHeight * 0.25f : 0.f;
        if (GameObject* t = target.get())
            lastVisibleTargetPosition = t->transform().position() + t->transform().up() * targetEyeHeight;
        attackRange = 2048.f;
        startCoroutine(AttackTarget());
        speedAmt = runSpeed;
        if (GameObject* p = playerTransform.get()) TravelToPoint(p->transform().position());
        co_return;
    }
    PatrolRoute* route = patrolRoute.get();
    GameObject* first = nullptr;
    // A waypoint number outside the route is a content error; it is read as no route rather than past the
    // end of the list.
    if (route && firstWaypoint >= 1 && static_cast<std::size_t>(firstWaypoint) <= route->waypoints.size())
        first = route->waypoints[static_cast<std::size_t>(firstWaypoint - 1)].get();
    if (!standWatch && first) {
        curWayPoint = Ref<GameObject>(*first);
        speedAmt = runSpeed;
        startPosition = first->transform().position();
        TravelToPoint(startPosition);
        startCoroutine(Patrol());
        co_return;
    }
    TravelToPoint(startPosition);
    startCoroutine(StandWatch());
}

void AI::ChangeFaction(int factionChange) {
    target.reset();
    factionNum = factionChange;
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
// interval, and a stop (speed 0) silences the feet and brings back the idle model yaw.
void AI::SetSpeed(float speed) {
    const NavMeshAgent* a = agent.get();
    const bool moving = a && a->isActiveAndEnabled() && a->isOnNavMesh() && a->hasPath();
    if (speed <= 0.f)
        stepInterval = 0.f;
    else if (speed > walkSpeed && moving)
        stepInterval = runStepTime;
    else if (moving)
        stepInterval = walkStepTime;
}

void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

}  // namespace hunt
