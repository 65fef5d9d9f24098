#pragma once
// The behaviour of every armed NPC and predator: it sits on the NPC's root beside the kit's NpcWeapon,
// CreatureHealth and a navigation agent, registers with the level's NpcRoster, spawns onto the navigation
// mesh and then stands watch, patrols or hunts the player, keeping its footsteps and model yaw going.
//
// Transforms of other objects are held as their objects (weak handles): a transform is never referred to
// apart from its object, so every link reads as empty once the object is destroyed.

#include <vector>

#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class AI : public Component {
  public:
    // Links to the player, the roster and the kit roles.
    bool spawned = false;
    Ref<GameObject> playerObj;
    Ref<GameObject> playerTransform;
    Ref<GameObject> NPCMgrObj;
    Ref<PlayerMotor> MotorComponent;
    Ref<NpcWeapon> NpcWeaponComponent;
    Ref<WeaponInventory> WeaponInventoryComponent;
    Ref<WeaponHandler> CurrentWeaponHandler;
    Ref<CreatureHealth> HealthComponent;
    Ref<NpcSpawnSource> SpawnSourceComponent;
    Ref<NpcRoster> RosterComponent;
    Ref<AI> TargetAIComponent;
    Ref<NavMeshAgent> agent;
    std::vector<Ref<Collider>> colliders;
    bool collisionState = false;

    // Model and movement.
    Ref<Animator> AnimatorComponent;
    Ref<GameObject> objectWithAnims;  // none: the NPC's own object
    float randomSpawnChance = 1.f;    // 0..1
    float runSpeed = 6.f;             // metres per second
    float walkSpeed = 1.f;
    float speedAmt = 1.f;
    float lastRunTime = 0.f;  // seconds
    float idleYaw = 0.f;      // degrees
    float movingYaw = 0.f;    // degrees
    float yawAmt = 0.f;       // degrees

    // Faction and modes.
    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = -16.f;  // seconds
    Ref<GameObject> myTransform;
    Vec3 upVec{0.f, 1.f, 0.f};
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    Ref<GameObject> curWayPoint;
    Ref<PatrolRoute> patrolRoute;
    int firstWaypoint = 1;  // 1-based
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool leadPlayer = false;
    bool orderedMove = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0.f;  // seconds
    float talkedTime = 0.f;     // seconds
    bool countBackwards = false;
    float pickNextDestDist = 2.5f;  // metres
    Vec3 startPosition{0.f};
    float spawnTime = 0.f;  // seconds

    // Voice and footsteps.
    float vocalVol = 0.7f;
    AudioClip stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
    int jokeActivate = 33;
    float jokePlaying = 0.f;  // seconds
    int jokeCount = 0;
    std::vector<AudioClip> tauntSnds;
    bool cancelAttackTaunt = false;
    float lastTauntTime = 0.f;  // seconds
    float tauntDelay = 2.f;     // seconds
    float tauntChance = 0.5f;   // 0..1
    float tauntVol = 0.7f;
    std::vector<AudioClip> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    Ref<AudioSource> vocalFx;
    Ref<AudioSource> footstepsFx;
    std::vector<AudioClip> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1.f;  // seconds
    float runStepTime = 1.f;   // seconds
    float stepInterval = 0.f;  // seconds; 0: silent feet, idle yaw

    // Combat tuning.
    float shootRange = 15.f;   // metres
    float attackRange = 30.f;  // metres
    float listenRange = 30.f;  // metres
    float shotDuration = 0.f;  // seconds
    float attackRangeAmt = 30.f;
    float sneakRangeMod = 0.4f;
    float shootAngle = 3.f;        // degrees
    float delayShootTime = 0.35f;  // seconds
    float eyeHeight = 0.4f;        // metres
    bool drawDebugGizmos = false;

    // Perception and attack state.
    Ref<GameObject> target;
    bool targetVisible = false;
    Vec3 targetPos{0.f};
    float attackTime = -16.f;  // seconds
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    bool followed = false;
    float targetDistance = 0.f;
    Vec3 targetDirection{0.f};
    std::vector<RaycastHit> hits;
    bool sightBlocked = false;
    bool playerIsBehind = false;
    float targetEyeHeight = 0.f;  // metres
    bool pursueTarget = false;
    Vec3 lastVisibleTargetPosition{0.f};
    float timeout = 0.f;  // seconds
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    std::uint32_t searchMask = 0;
    RaycastHit attackHit{};

    static constexpr std::uint32_t kSightLayers =
        (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);

    Coroutine SpawnNPC();
    void ChangeFaction(int factionChange);
    void TravelToPoint(Vec3 position);
    void SetSpeed(float speed);
    void InitializeAnim();

    // Perception; see ai_perception.cpp.
    void CanSeeTarget();
    void SearchTarget();
    // The roster's closest-hostile query, run on the roster's list on this NPC's behalf: the kit's roster
    // cannot know this component, so the query that writes its target fields lives here.
    void FindClosestHostile(Vec3 position, float range, int faction);
    static bool IsHostile(int ownFaction, int otherFaction);

    // The idle states and the attack; see ai_states.cpp.
    Coroutine StandWatch();
    Coroutine Patrol();
    GameObject* PickNextWaypoint(int index);
    void GoToPosition(Vec3 position, bool runToPos);
    Coroutine AttackTarget();
    Coroutine Shoot();
    Coroutine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);

    // Footsteps and model yaw.
    Coroutine PlayFootSteps();
    Coroutine UpdateModelYaw();

  protected:
    void onEnable() override;
    void start() override;

  private:
    float now() const { return static_cast<float>(engine().time().time); }
    Transform& model() const;
    AudioSource& makeSource(float volume);
    GameObject* leanObject() const;
    bool isPlayerBody(const GameObject* o) const { return o && o == playerTransform.get(); }
    bool isLean(const GameObject* o) const { return o && o == leanObject(); }
    float playerEyeHeight() const;
    void targetPlayerBody();
    void PlayVoice(const std::vector<AudioClip>& clips, float volume);
    void standStill();
    void updateRange();
    void switchOffPlayerCollisions();
    // Looks once; true when an attack was started (the caller waits for it).
    bool lookForTarget();
    // Follows the player; false when it stopped because the player is within reach.
    bool follow(bool initializeAnim);
};

}  // namespace hunt
