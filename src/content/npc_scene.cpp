/*
 * Turns a level's data into its armed people and fits the player's object for dealing with them.
 * Wardens, poachers and camp hunters all come out of one assembly routine, which takes a tuning, a
 * gun and a place and returns the finished behaviour. People listed in the level are made while it
 * is built, whereas a camp only leaves behind a callback that makes hunters later. Preparing the
 * player is a separate step that works on a rig already carrying its motor and weapons.
 */
#include "content/npc_scene.h"

#include <string>
#include <vector>

#include "content/looks.h"
#include "npc/ai.h"
#include "npc/remove_body.h"
#include "platform/kit.h"

namespace hunt::content {

namespace {

// What the NPCs' hearing makes of the player's weapons: a rifle shot carries, a bow's release does not.
struct WeaponNoise {
    // Compared with the handler's own name, so a renamed weapon must be renamed here too.
    const char* weaponName;
    bool silent;
};
constexpr WeaponNoise kWeaponNoise[] = {{"Rifle", false}, {"Bow", true}};

// Every NPC of the demo is a grown man on foot: his body, agent and gun.
constexpr float kBodyRadius = 0.4f;  // metres
constexpr float kBodyHeight = 1.8f;  // metres
constexpr float kBodyStaySeconds = 5.f;

// A full magazine is worth magazine times damage: 5 x 15 = 75 hit points for the warden's rifle, 5
// x 10 = 50 for a poacher's.
struct GunSpec {
    float damage;    // hit points per shot
    float fireRate;  // seconds between shots
    int magazine;
    float reloadSeconds;
};
constexpr GunSpec kWardenRifle{15.f, 0.5f, 5, 2.5f};
constexpr GunSpec kPoacherRifle{10.f, 0.5f, 5, 3.f};

// What every man on foot shares: his eyes, his stride and the grass under his boots.
AITuning manOnFoot() {
    AITuning t;
    t.eyeHeight = 1.6f;
    t.movingYaw = 10.f;  // the model leans a little into its stride
    t.footSteps = {AudioClip{"Footstep grass 1", 0.3f}, AudioClip{"Footstep grass 2", 0.3f},
                   AudioClip{"Footstep grass 3", 0.3f}};
    t.runStepTime = 0.35f;
    return t;
}

AITuning wardenTuning() {
    AITuning t = manOnFoot();
    t.factionNum = 1;
    t.standWatch = true;
    t.followOnUse = true;
    t.walkSpeed = 1.5f;
    t.runSpeed = 5.f;
    t.walkStepTime = 0.6f;
    t.followFx1 = AudioClip{"Warden: Lead the way", 1.2f};
    t.followFx2 = AudioClip{"Warden: Right behind you", 1.1f};
    t.stayFx1 = AudioClip{"Warden: I'll hold here", 1.0f};
    t.stayFx2 = AudioClip{"Warden: Waiting on you", 1.0f};
    t.moveToFx1 = AudioClip{"Warden: Moving up", 0.9f};
    t.moveToFx2 = AudioClip{"Warden: On my way", 0.9f};
    t.jokeFx = AudioClip{"Warden: The one about the bear and the hunter", 6.f};
    return t;
}

// Leaves both the watch and the route unset: poacher() fills in one of them, while a camp's
// hunters use this tuning as it is.
AITuning poacherTuning() {
    AITuning t = manOnFoot();
    t.factionNum = 2;
    t.walkSpeed = 1.2f;
    t.runSpeed = 5.5f;
    t.walkStepTime = 0.7f;
    t.alertSnds = {AudioClip{"Poacher: Who's there?", 1.f}, AudioClip{"Poacher: Over there!", 0.8f}};
    t.tauntSnds = {AudioClip{"Poacher: You picked the wrong river", 1.5f},
                   AudioClip{"Poacher: Come on out!", 1.f}, AudioClip{"Poacher: These bears are ours", 1.4f}};
    return t;
}

// One armed man: built inactive so that his behaviour is tuned before it is first enabled, then switched on.
AI& npc(Builder& b, Transform* parent, const std::string& name, Vec3 position, float yawDeg,
        const AITuning& tuning, const GunSpec& gun, bool bodyRemoved, float hitPoints = 100.f) {
    GameObject& o = b.object(name, parent, position, yawDeg, false);
    NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
    agent.radius = kBodyRadius;
    agent.height = kBodyHeight;
    agent.speed = tuning.runSpeed;
    Collider& body = o.addComponent<Collider>();
    body.shape = Collider::Shape::Capsule;
    body.radius = kBodyRadius;
    body.height = kBodyHeight;
    // Half the height up, at 0.9 m, so that the capsule spans 0 to 1.8 m above the object's origin
    // instead of sinking halfway into the ground.
    body.center = Vec3{0.f, kBodyHeight * 0.5f, 0.f};
    NpcWeapon& weapon = o.addComponent<NpcWeapon>();
    weapon.damage = gun.damage;
    weapon.fireRate = gun.fireRate;
    weapon.magazineSize = gun.magazine;
    weapon.reloadTime = gun.reloadSeconds;
    o.addComponent<CreatureHealth>().hitPoints = hitPoints;
    GameObject& model = b.object(name + " Model", &o.transform());
    model.addComponent<Animator>();
    // The rifle is a pickup carried on the body: when the body goes, it stays where it fell.
    GameObject& rifle = b.object(name + " Rifle", &o.transform(), Vec3{0.3f, 1.1f, 0.2f});
    rifle.setTag("Usable");
    rifle.addComponent<WeaponPickup>().weaponName = "Rifle";
    // Takes the faction from the tuning, so a faction overridden by the level's data reaches the
    // looks as well as the behaviour.
    looks::npc(o, tuning.factionNum, &rifle);
    AI& ai = o.addComponent<AI>();
    ai.tuning = tuning;
    ai.objectWithAnims = Ref<GameObject>(model);
    // Without this component nothing here arranges for the body to go; the warden is built that
    // way.
    if (bodyRemoved) {
        RemoveBody& remover = o.addComponent<RemoveBody>();
        remover.bodyStayTime = kBodyStaySeconds;
        remover.GunPickup = Ref<GameObject>(rifle);
    }
    o.setActive(true);
    return ai;
}

// Completes the shared poacher tuning from the level's data before handing it to npc(), which
// copies it into the behaviour; a change made to the local tuning after that call would be lost.
void poacher(Builder& b, Transform* level, const NpcSpot& spot) {
    AITuning tuning = poacherTuning();
    // Zero in the data means no override and keeps faction 2.
    if (spot.faction != 0) tuning.factionNum = spot.faction;
    if (!spot.route.empty()) {
        PatrolRoute& route = b.object(spot.name + " Route", level).addComponent<PatrolRoute>();
        // Waypoints hang under the level, not under the man, so they stay put while he walks.
        // Names count from 1: route[0] becomes "Waypoint 1".
        for (std::size_t i = 0; i < spot.route.size(); ++i)
            route.waypoints.emplace_back(
                b.object(spot.name + " Waypoint " + std::to_string(i + 1), level, spot.route[i]));
        tuning.patrolRoute = Ref<PatrolRoute>(route);
    } else {
        // A man without a route holds his post.
        tuning.standWatch = true;
    }
    npc(b, level, spot.name, spot.position, spot.yawDeg, tuning, kPoacherRifle, true, spot.hitPoints);
}

void camp(Builder& b, Transform* level, const CampSpot& spot) {
    GameObject& o = b.object(spot.name, level, spot.position);
    NpcSpawnSource& source = o.addComponent<NpcSpawnSource>();
    source.huntPlayer = true;
    Engine& engine = b.engine();
    // The callback is stored and can run after this builder is gone, so it captures the engine,
    // which must outlive the source, and makes a builder of its own.
    source.makeNpc = [&engine](NpcSpawnSource& from) -> NpcBehaviour* {
        Builder made(engine);
        const Transform& at = from.transform();
        // The hunter becomes a sibling of the camp at the same local position, facing yaw 0 with
        // the default 100 hit points. With spawnCount at 0 he is named "Hunter 1".
        return &npc(made, at.parent(), "Hunter " + std::to_string(from.spawnCount + 1), at.localPosition(),
                    0.f, poacherTuning(), kPoacherRifle, true);
    };
}

}  // namespace

// Each part is added only while the motor's reference to it is empty, so a second call adds no
// duplicates. An object without a motor is left untouched, its weapons included.
void preparePlayerForNpcs(GameObject& player) {
    PlayerMotor* motor = player.getComponent<PlayerMotor>();
    if (!motor) return;
    if (!motor->capsule) {
        Collider& capsule = player.addComponent<Collider>();
        capsule.shape = Collider::Shape::Capsule;
        capsule.radius = motor->capsuleRadius;
        capsule.height = motor->capsuleHeight;
        capsule.center = Vec3{0.f, motor->capsuleHeight * 0.5f, 0.f};
        motor->capsule = Ref<Collider>(capsule);
    }
    if (!motor->leanObj) {
        GameObject& lean = player.engine().createObject("Lean", &player.transform());
        lean.transform().setLocalPosition(Vec3{0.f, motor->midPos, 0.f});
        Collider& head = lean.addComponent<Collider>();
        head.shape = Collider::Shape::Sphere;
        head.radius = 0.2f;
        motor->leanObj = Ref<GameObject>(lean);
        motor->leanCollider = Ref<Collider>(head);
    }
    if (WeaponInventory* inventory = player.getComponentInChildren<WeaponInventory>(true)) {
        for (const Ref<WeaponHandler>& w : inventory->weapons) {
            WeaponHandler* handler = w.get();
            // An inventory slot may be empty. A weapon that the noise table does not name keeps
            // the flag it came with.
            if (!handler) continue;
            for (const WeaponNoise& noise : kWeaponNoise)
                if (handler->weaponName == noise.weaponName) handler->silentShots = noise.silent;
        }
    }
}

void buildPeople(Builder& b, Transform* level, const LevelSpec& data) {
    // Leaves before the move zones too: a level with neither people nor camps gets none, even if
    // its data lists some.
    if (data.people.empty() && data.camps.empty()) return;
    // Before the NPCs: they register with it when they are created.
    b.object("NPC Manager", level).addComponent<NpcRoster>();
    for (const NpcSpot& spot : data.people) {
        switch (spot.kind) {
            case NpcKind::Warden:
                npc(b, level, spot.name, spot.position, spot.yawDeg, wardenTuning(), kWardenRifle, false,
                    spot.hitPoints);
                break;
            case NpcKind::Poacher: poacher(b, level, spot); break;
        }
    }
    for (const CampSpot& spot : data.camps)
        camp(b, level, spot);
    for (const MoveSpot& spot : data.moves) {
        GameObject& zone = b.object(spot.name, level, spot.zone.position);
        Collider& shape = zone.addComponent<Collider>();
        shape.isTrigger = true;
        shape.size = spot.zone.size;
        // Raises the box by half its height so that it stands on the zone's position: a size.y of
        // 3 gives a centre at 1.5 and a span from 0 to 3.
        shape.center = Vec3{0.f, spot.zone.size.y * 0.5f, 0.f};
        zone.addComponent<MoveTrigger>().destination =
            Ref<GameObject>(b.object(spot.name + " Destination", level, spot.destination));
    }
}

}  // namespace hunt::content
