#pragma once
// The behaviour of every armed NPC and predator: it sits on the NPC's root beside the kit's NpcWeapon,
// CreatureHealth and a navigation agent, registers with the level's NpcRoster, spawns onto the navigation
// mesh and then stands watch, patrols or hunts the player, keeping its footsteps and model yaw going. It
// listens to its own health: hits may turn it on its attacker, and death stops it for good.
//
// Its fields come in two kinds, as Detour keeps an agent's parameters apart from its state: `tuning`, what
// the scene content (or a spawn source) sets before the NPC is enabled, and the run-time state below it,
// which the behaviour keeps. Transforms of other objects are held as their objects (weak handles): a
// transform is never referred to apart from its object, so every link reads as empty once the object is
// destroyed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "npc/ai_tuning.h"
#include "platform/engine.h"
#include "platform/kit.h"

namespace hunt {

class AI : public NpcBehaviour, public GizmoDrawer {
  public:
    // What the last sight and hearing test found; `targetVisible` is true exactly after `Seen`.
    enum class Sight {
        Settling,    // within a second of the spawn: nothing was looked at or changed
        TargetLost,  // the target (or its NPC's behaviour) is gone; the target was dropped
        HeardShot,   // the player's gunfire was heard; the NPC knows where the player is without seeing
        NoTarget,    // nothing to look at
        OutOfRange,  // the target is beyond the awareness range
        BackTurned,  // the player stands behind an unalarmed NPC
        Blocked,     // something stands in the line of sight
        Seen,
    };
    // What the NPC is doing, from the sequence actually running.
    enum class Activity { Inert, Idle, Attacking, Shooting, Dead };
    enum class Loop { None, Spawn, Watch, Patrol };

    AITuning tuning;

    // Links to the player, the roster and the kit roles; set up when the NPC is enabled.
    bool spawned = false;  // made by a spawn source (written by it)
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
    Ref<Animator> AnimatorComponent;
    Ref<GameObject> objectWithAnims;  // the model child that is yawed; none: the NPC's own object

    // Movement and modes.
    float speedAmt = 1.f;     // metres per second, for the next travel order
    float lastRunTime = 0.f;  // seconds
    float yawAmt = 0.f;       // degrees
    bool playerAttacked = false;
    float attackedTime = -16.f;  // seconds
    Ref<GameObject> myTransform;
    Vec3 upVec{0.f, 1.f, 0.f};
    Ref<GameObject> curWayPoint;
    bool followPlayer = false;  // follow mode; the scene content may start an NPC following
    bool orderedMove = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0.f;  // seconds
    float talkedTime = 0.f;     // seconds
    bool countBackwards = false;
    Vec3 startPosition{0.f};
    float spawnTime = 0.f;  // seconds

    // Voice and footsteps.
    float jokePlaying = 0.f;  // seconds
    int jokeCount = 0;
    float lastTauntTime = 0.f;  // seconds
    bool alertTaunt = false;
    Ref<AudioSource> vocalFx;
    Ref<AudioSource> footstepsFx;
    // seconds; 0: silent feet, idle yaw. The footstep and yaw loops wait for its change while standing.
    Watched<float> stepInterval = 0.f;

    // Perception and attack state.
    float attackRangeAmt = 30.f;  // metres
    Ref<GameObject> target;
    bool targetVisible = false;
    Vec3 targetPos{0.f};
    float attackTime = -16.f;  // seconds
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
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
    Sight lastSight = Sight::Settling;

    // Rules of the behaviour, the same for every NPC.
    static constexpr std::uint32_t kSightLayers =
        (1u << 0) | (1u << 10) | (1u << 11) | (1u << 13) | (1u << 20);
    static constexpr float kSpawnDelay = 0.1f;         // seconds before the spawn sequence looks for the mesh
    static constexpr float kAgentAcceleration = 60.f;  // metres per second squared
    static constexpr float kSettleSeconds = 1.f;       // perception is off this long after the spawn
    static constexpr float kStepSeconds = 0.3f;        // between two steps of a state loop
    static constexpr float kPlayerEyeFraction = 0.25f;  // of the capsule height: the player's eye point
    // After a hit the NPC is alarmed this long: a wider awareness range, no back-turned test, lean tracking.
    static constexpr float kAlarmSeconds = 6.f;
    static constexpr float kAlarmRangeFactor = 6.f;
    static constexpr float kDamagedFraction = 0.65f;  // of the starting hit points: below it a hit turns it
    static constexpr float kSearchSeconds = 6.f;      // a lost target is searched for this long
    static constexpr float kShotHeardSeconds = 2.f;   // a shot can be heard this long after it started
    // The player who just dropped a carried object is not heard for this long.
    static constexpr float kDropDeafSeconds = 2.5f;
    // Facing times the direction to the player below this: the player is behind (more than about 117 degrees
    // off the facing).
    static constexpr float kBehindDot = -0.45f;
    static constexpr float kLeanMin = 0.1f;            // absolute lean amount that counts as leaning
    static constexpr float kLeanNearDistance = 2.f;    // metres; closer, the body is the target, not the lean
    static constexpr float kProneRangeFactor = 0.75f;  // of the crouched player range, while prone
    static constexpr float kShotHoldSeconds = 2.f;     // no movement orders this long after a shot
    static constexpr float kAttackTurnSpeed = 20.f;
    static constexpr float kCommandTurnSpeed = 10.f;
    static constexpr float kTurnSeconds = 2.f;       // a turn gives up after this long
    static constexpr float kFollowRunSeconds = 2.f;  // a follower keeps running this long once close again
    static constexpr float kCommandSeconds = 0.5f;   // use commands closer than this toggle follow only once
    static constexpr float kShotWindow = 0.75f;      // random extra pause after a shot, seconds
    static constexpr float kYawDegreesPerSecond = 180.f;

    // Set-up, spawn and the motion primitives; see ai_setup.cpp.
    Coroutine SpawnNPC();
    void ChangeFaction(int factionChange);
    void TravelToPoint(Vec3 position);
    void SetSpeed(float speed);
    void InitializeAnim();

    // Perception; see ai_perception.cpp.
    Sight CanSeeTarget();
    void SearchTarget();
    // The roster's closest-hostile query, run on the roster's list on this NPC's behalf: the kit's roster
    // cannot know this component, so the query that writes its target fields lives here.
    void FindClosestHostile(Vec3 position, float range, int faction);
    static bool IsHostile(int ownFaction, int otherFaction);

    // The idle states, the use command and move orders; see ai_states.cpp.
    Coroutine StandWatch();
    Coroutine Patrol();
    GameObject* PickNextWaypoint(int index);
    void GoToPosition(Vec3 position, bool runToPos) override;
    void CommandNPC() override;

    // The attack; see ai_attack.cpp.
    Coroutine AttackTarget();
    Coroutine Shoot();
    Coroutine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) override;

    // Footsteps, model yaw and the perception gizmos; see ai_motion.cpp.
    Coroutine PlayFootSteps();
    Coroutine UpdateModelYaw();
    void OnDrawGizmos(DebugDraw& draw) override;

    // Hits and death, heard from the NPC's own health; see ai_health.cpp.
    void OnHit(const DamageSource& source);
    void OnDeath();

    // The kit's side: the roster's move order and the spawn source's writes.
    bool TakesMoveOrder() const override;
    void StopFollowing() override { followPlayer = false; }
    bool SayMoveLine() override;
    void Spawned(NpcSpawnSource& source, bool huntPlayer, PatrolRoute* route, int firstWaypoint) override;
    int Faction() const override { return tuning.factionNum; }
    bool BeginTurn() override;
    bool HeadingTo(Vec3 point) const override {
        return orderedMove && !followPlayer && startPosition == point;
    }
    float ArrivalDistance() const override { return tuning.pickNextDestDist; }

    // What runs now, for the listings.
    Activity activity() const;
    Loop loop() const;
    bool isDead() const;
    float initialHitPoints() const { return initialHitPoints_; }
    static std::string_view activityName(Activity a);
    static std::string_view loopName(Loop l);
    static std::string_view sightName(Sight s);

  protected:
    void onEnable() override;
    void start() override;

  private:
    float now() const { return static_cast<float>(engine().time().time); }
    bool running(CoroutineHandle h) const;
    void startLoop(Loop kind);
    Transform& model() const;
    AudioSource& makeSource(float volume);
    GameObject* leanObject() const;
    bool isPlayerBody(const GameObject* o) const { return o && o == playerTransform.get(); }
    bool isLean(const GameObject* o) const { return o && o == leanObject(); }
    float playerEyeHeight() const;
    void targetPlayerBody();
    Sight testSight();
    // The player-awareness step of the sight test: gunfire hearing, hunter mode, lean tracking. True when
    // a shot was heard, which ends the test.
    bool hearAndTrackPlayer(float t);
    Sight lookAtTarget(float t);
    Vec3 eyePoint() const { return transform().position() + upVec * tuning.eyeHeight; }
    void PlayVoice(const std::vector<AudioClip>& clips, float volume);
    void playLine(const AudioClip& clip, float spatialBlend);
    void sayLine(const AudioClip& first, const AudioClip& second);
    bool jokeIsPlaying() const;
    void standStill();
    void updateRange();
    void switchOffPlayerCollisions();
    // Looks once; true when an attack should start (the caller starts it and waits for it).
    bool lookForTarget();
    // Follows the player; false when it stopped because the player is within reach.
    bool follow(bool initializeAnim);
    void startTurn(Vec3 point, float speed, bool attacking);

    float initialHitPoints_ = 0.f;
    Loop loop_ = Loop::None;
    CoroutineHandle loopSeq_{};
    CoroutineHandle attackSeq_{};
    CoroutineHandle shotSeq_{};
};

}  // namespace hunt
