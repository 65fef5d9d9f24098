/*
 * Builds a level's animals from its data, giving each kind its own set of components. The waypoint
 * markers come first, because lions and elephants are handed the finished list of them, while a
 * reindeer's walker looks them up by tag. Sheep get a pasture object and a range instead of a
 * route. Each animal is parented to the level's transform, so it belongs to that level and is
 * switched on and off with it.
 */
#include "content/wildlife_scene.h"

#include "content/creature_body.h"

#include <string>
#include <vector>

#include "content/looks.h"
#include "npc/remove_body.h"
#include "platform/kit.h"
#include "wildlife/ai_character_nav_mesh.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/hit_body.h"
#include "wildlife/lion_ai.h"
#include "wildlife/lion_death_handler.h"
#include "wildlife/sheep_ai.h"
#include "wildlife/sheep_animation_behavior.h"

namespace hunt::content {

namespace {

// What a shot can strike of each animal.
constexpr CreatureShape kSheepShape{0.35f, 1.f, {0.f, 0.8f, 0.5f}, 0.18f};
constexpr CreatureShape kLionShape{0.5f, 1.2f, {0.f, 1.f, 0.75f}, 0.25f};
constexpr CreatureShape kElephantShape{0.9f, 3.f, {0.f, 2.4f, 1.2f}, 0.5f};
constexpr CreatureShape kReindeerShape{0.4f, 1.3f, {0.f, 1.2f, 0.55f}, 0.2f};

// These sizes serve navigation only; what a shot strikes comes from the CreatureShape constants,
// so a change to an animal's size usually concerns both places.
NavMeshAgent& agentFor(GameObject& animal, float speed, float radius, float height) {
    NavMeshAgent& agent = animal.addComponent<NavMeshAgent>();
    agent.speed = speed;
    agent.radius = radius;
    agent.height = height;
    agent.stoppingDistance = 0.5f;  // metres: an animal stands a little short of its mark
    return agent;
}

// The range is passed separately because spot.grazeRange is zero or less for a sheep on the shared
// pasture, where the level's own range applies.
void sheep(Builder& b, Transform* level, const AnimalSpot& spot, GameObject& pasture, float range) {
    GameObject& o = b.object(spot.name, level, spot.position, 90.f);
    creatureBody(b, o, kSheepShape);
    NavMeshAgent& agent = agentFor(o, 1.5f, 0.4f, 1.f);
    // Replaces the 0.5 that agentFor has just set, so it has to come after that call.
    agent.stoppingDistance = 0.3f;
    Animation& animation = o.addComponent<Animation>();
    animation.addClip("Idle", 2.f);
    animation.addClip("Walk", 1.f);
    o.addComponent<SheepAnimationBehavior>();
    looks::animal(o, AnimalKind::Sheep);
    SheepAI& ai = o.addComponent<SheepAI>();
    ai.centrePoint = Ref<GameObject>(pasture);
    ai.range = range;
}

// The two bodies are children of the lion and move with it. Only the running one starts active;
// the death handler gets references to both, along with the health and the object that carries the
// agent.
void lion(Builder& b, Transform* level, const AnimalSpot& spot, const std::vector<Ref<GameObject>>& route) {
    GameObject& o = b.object(spot.name, level, spot.position);
    creatureBody(b, o, kLionShape);
    agentFor(o, 3.f, 0.5f, 1.2f);
    CreatureHealth& health = o.addComponent<CreatureHealth>();
    health.hitPoints = spot.hitPoints;
    LionAI& walk = o.addComponent<LionAI>();
    walk.waypoints = route;
    GameObject& running = b.object(spot.name + " Running Body", &o.transform());
    GameObject& death = b.object(spot.name + " Death Body", &o.transform(), Vec3{0.f}, 0.f, false);
    looks::animal(running, AnimalKind::Lion);
    looks::animal(death, AnimalKind::Lion, true);
    LionDeathHandler& handler = o.addComponent<LionDeathHandler>();
    handler.runningAnimationBody = Ref<GameObject>(running);
    handler.deathAnimationBody = Ref<GameObject>(death);
    handler.creatureHealth = Ref<CreatureHealth>(health);
    handler.navAgentObject = Ref<GameObject>(o);
}

void elephant(Builder& b, Transform* level, const AnimalSpot& spot,
              const std::vector<Ref<GameObject>>& route) {
    GameObject& o = b.object(spot.name, level, spot.position);
    creatureBody(b, o, kElephantShape);
    agentFor(o, 1.5f, 0.9f, 3.f);
    AICharacterNavMesh& walk = o.addComponent<AICharacterNavMesh>();
    looks::animal(o, AnimalKind::Elephant);
    walk.waypoints = route;
    walk.waitTimeAtWaypoint = 6.f;
    AudioSource& voice = o.addComponent<AudioSource>();
    voice.clip = AudioClip{"Elephant call", 2.5f};
    ElephantSoundPlayer& calls = o.addComponent<ElephantSoundPlayer>();
    calls.elephantSound = Ref<AudioSource>(voice);
    // Even the shortest interval, 4, is longer than the 2.5-second clip. Keep it so when changing
    // either, or one call could run into the next.
    calls.minInterval = 4.f;
    calls.maxInterval = 7.f;
}

// Stands at its mark until a shot hits it, then trots on to the next of the level's "WayPoint" markers,
// which its walker gathers itself (no list of its own). The hit that kills it sends it nowhere: it stops
// where it falls, and its body goes a few seconds later.
void reindeer(Builder& b, Transform* level, const AnimalSpot& spot) {
    GameObject& o = b.object(spot.name, level, spot.position);
    creatureBody(b, o, kReindeerShape);
    looks::animal(o, AnimalKind::Reindeer);
    NavMeshAgent& agent = agentFor(o, 4.f, 0.4f, 1.3f);
    CreatureHealth& health = o.addComponent<CreatureHealth>();
    health.hitPoints = spot.hitPoints;
    HitBody& walk = o.addComponent<HitBody>();
    walk.navAgent = Ref<NavMeshAgent>(agent);
    // The check on hit points tells a wound from a kill, which works only if the damage has been
    // taken off before the event is raised: 60 points less a hit of 25 leaves 35 and it moves on,
    // while 0 left keeps it in place.
    health.hitEvent.bind(walk, [](HitBody& w, const DamageSource&) {
        const CreatureHealth* h = w.getComponent<CreatureHealth>();
        if (h && h->hitPoints > 0.f) w.MoveToNextWaypoint();
    });
    // Halts a walk begun by an earlier hit; without this a reindeer killed on its way would keep
    // gliding to its waypoint.
    health.dieEvent.bind(agent, [](NavMeshAgent& a) { a.isStopped = true; });
    o.addComponent<RemoveBody>();
}

}  // namespace

void buildWildlife(Builder& b, Transform* level, const LevelSpec& data) {
    std::vector<Ref<GameObject>> route;
    for (std::size_t i = 0; i < data.waypoints.size(); ++i) {
        GameObject& marker = b.object("WayPoint " + std::to_string(i + 1), level, data.waypoints[i]);
        // The tag is what the reindeer's walker searches for; the numbered name, starting at 1 for
        // index 0, does not replace it.
        marker.setTag("WayPoint");
        route.emplace_back(marker);
    }
    // The shared pasture is made when the first sheep without a grazing range of its own turns up,
    // and later ones reuse it. A level with no such sheep gets no shared pasture object.
    GameObject* pasture = nullptr;
    for (const AnimalSpot& spot : data.wildlife) {
        // There is no default case, so a newly added animal kind builds nothing until it has a
        // case here.
        switch (spot.kind) {
            case AnimalKind::Sheep:
                // A positive range gives the sheep a private pasture centred on its own spot; zero
                // or less sends it to the shared one.
                if (spot.grazeRange > 0.f) {
                    sheep(b, level, spot, b.object(spot.name + " Pasture", level, spot.position),
                          spot.grazeRange);
                    break;
                }
                if (!pasture) pasture = &b.object("Pasture", level, data.pasture.centre);
                sheep(b, level, spot, *pasture, data.pasture.range);
                break;
            case AnimalKind::Lion: lion(b, level, spot, route); break;
            case AnimalKind::Elephant: elephant(b, level, spot, route); break;
            case AnimalKind::Reindeer: reindeer(b, level, spot); break;
        }
    }
}

}  // namespace hunt::content
