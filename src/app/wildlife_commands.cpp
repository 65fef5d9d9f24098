/*
 * Registers a script command that prints one line per animal, grouped by the component that drives
 * it: lions, nav-mesh walkers, hit bodies, then sheep. Each group has its own line builder, which
 * starts from the object's name and position and adds a state worked out from the agent, the
 * waypoint index or the sibling components. The builders take const references and only read, so
 * running the command leaves the animals as they were.
 */
#include "app/wildlife_commands.h"

#include <cstdio>
#include <string>

#include "platform/kit.h"
#include "wildlife/ai_character_nav_mesh.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/hit_body.h"
#include "wildlife/lion_ai.h"
#include "wildlife/lion_death_handler.h"
#include "wildlife/sheep_ai.h"

namespace hunt::app {

namespace {

std::string at(const GameObject& o) {
    const Vec3 p = o.transform().position();
    char buf[96];
    // One decimal per axis; snprintf cuts an overlong result to the buffer instead of writing past
    // it.
    std::snprintf(buf, sizeof buf, "at (%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buf;
}

std::string waypointName(const std::vector<Ref<GameObject>>& waypoints, int index) {
    // The index is tested for a negative value before the cast, since -1 as size_t would be huge.
    // An index out of range, or an empty reference in the list, reads as "?".
    if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size()) return "?";
    const GameObject* w = waypoints[static_cast<std::size_t>(index)].get();
    return w ? w->name() : "?";
}

std::string number(float v) {
    char buf[32];
    // %g drops trailing zeros, so 100 prints as "100" and 62.5 as "62.5".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string lionLine(const LionAI& lion) {
    const GameObject& o = lion.gameObject();
    const LionDeathHandler* death = o.getComponent<LionDeathHandler>();
    const CreatureHealth* health = o.getComponent<CreatureHealth>();
    std::string line = o.name() + " " + at(o);
    const NavMeshAgent* agent = lion.navAgent.get();
    // A disabled agent is what marks the lion as dead here, not its hit points. The return comes
    // before the waypoint text, which would mean nothing for a body that no longer walks.
    if (agent && !agent->enabled()) {
        const GameObject* body = death ? death->deathAnimationBody.get() : nullptr;
        return line + ", dead" + (body && body->activeSelf() ? " (" + body->name() + " shown)" : "");
    }
    // Arrival comes from the lion's own flag, whereas the two walker lines work it out from the
    // agent's distance.
    line += lion.hasReachedWaypoint ? ", standing at " : ", walking to ";
    line += waypointName(lion.waypoints, lion.currentWaypointIndex);
    if (health) line += ", " + number(health->hitPoints) + " hp";
    return line;
}

std::string walkerLine(const AICharacterNavMesh& walker) {
    const GameObject& o = walker.gameObject();
    const NavMeshAgent* agent = walker.agent.get();
    // While a path is pending the walker counts as walking, whatever distance the agent reports;
    // without an agent it counts as walking too.
    const bool arrived =
        agent && !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance;
    std::string line = o.name() + " " + at(o) + (arrived ? ", waiting at " : ", walking to ") +
                       waypointName(walker.waypoints, walker.currentWaypointIndex);
    // Only a walker that carries this component gets a call count, and only when its audio source
    // is set.
    if (o.getComponent<ElephantSoundPlayer>()) {
        if (const AudioSource* voice = o.getComponent<ElephantSoundPlayer>()->elephantSound.get())
            line +=
                ", " + std::to_string(voice->playCount()) + (voice->playCount() == 1 ? " call" : " calls");
    }
    return line;
}

// A walker that goes on only when it is sent: the mark it was last sent to is the one before its index.
std::string hitBodyLine(const HitBody& walker) {
    const GameObject& o = walker.gameObject();
    std::string line = o.name() + " " + at(o);
    const CreatureHealth* health = o.getComponent<CreatureHealth>();
    if (health && health->dead()) return line + ", dead";
    const int count = static_cast<int>(walker.waypoints.size());
    const NavMeshAgent* agent = walker.navAgent.get();
    // This return also protects the lines below, which divide by count and read through agent.
    if (count == 0 || !agent) return line + ", no waypoints";
    const bool arrived = !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance;
    // The index already points at the next mark, so step back one, wrapping round: with 4
    // waypoints, index 2 names waypoint 1 and index 0 names (0 + 4 - 1) % 4 = 3. Adding count
    // first keeps the left side from going negative at index 0.
    line += (arrived ? ", standing at " : ", walking to ") +
            waypointName(walker.waypoints, (walker.currentWaypointIndex + count - 1) % count);
    if (health) line += ", " + number(health->hitPoints) + " hp";
    return line;
}

std::string sheepLine(const SheepAI& sheep) {
    const GameObject& o = sheep.gameObject();
    std::string line = o.name() + " " + at(o);
    const NavMeshAgent* agent = sheep.agent.get();
    // Farther from its goal than the stopping distance is wandering; anything else, a missing
    // agent included, is choosing.
    line += agent && agent->remainingDistance() > agent->stoppingDistance ? ", wandering" : ", choosing";
    if (const Animation* animation = o.getComponent<Animation>()) {
        const AnimationState* clip = animation->playing();
        line += clip ? ", " + clip->name + " playing" : ", no clip playing";
    }
    return line;
}

}  // namespace

void addWildlifeCommands(ScriptRunner& runner, Engine& engine) {
    // The handler keeps references to the runner and the engine, so both must outlive the
    // registered command.
    runner.addCommand(
        "animals", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            for (const LionAI* lion : engine.findObjectsOfType<LionAI>())
                runner.print("animal", lionLine(*lion));
            for (const AICharacterNavMesh* walker : engine.findObjectsOfType<AICharacterNavMesh>())
                runner.print("animal", walkerLine(*walker));
            for (const HitBody* walker : engine.findObjectsOfType<HitBody>())
                runner.print("animal", hitBodyLine(*walker));
            for (const SheepAI* sheep : engine.findObjectsOfType<SheepAI>())
                runner.print("animal", sheepLine(*sheep));
            return std::nullopt;
        });
}

}  // namespace hunt::app
