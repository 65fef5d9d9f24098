/*
 * Registers script commands that list, inspect and act on the NPCs of the level. Handlers search
 * the engine by name each time they run, so no pointer to an NPC is kept from one command to the
 * next. They act through direct calls on the components and run no frames, so effects that need
 * time show only once the script lets the game go on. A returned string is a failure message and
 * nullopt means done; listings go through the runner's print, with "none" for an empty one.
 */
#include "app/npc_commands.h"

#include <cstdio>
#include <string>

#include "app/script_runner.h"
#include "npc/ai.h"

namespace hunt::app {

namespace {

// snprintf bounds the write, so an extremely long coordinate would be cut short instead of running
// past the buffer.
std::string vec(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

// Rounds to the given decimals, two unless told otherwise: 1.256 gives "1.26", and with 0 decimals
// "1".
std::string num(float v, int decimals = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

const char* yesNo(bool b) {
    return b ? "yes" : "no";
}

std::string nameOf(const Ref<GameObject>& o) {
    return o ? o->name() : "none";
}

// The NPC named `name` in the level: its behaviour, alive or dead (a body still lying there).
AI* findNpc(Engine& engine, const std::string& name) {
    for (AI* ai : engine.findObjectsOfType<AI>())
        if (ai->gameObject().name() == name) return ai;
    return nullptr;
}

std::string noNpc(const std::string& name) {
    return "no NPC named '" + name + "'";
}

// An NPC without a health component reads "0". Values are rounded to whole points, so a creature
// with 0.4 left also reads "0".
std::string hitPoints(const AI& ai) {
    const CreatureHealth* health = ai.HealthComponent.get();
    return num(health ? health->hitPoints : 0.f, 0);
}

std::string colourName(const Color& c) {
    // Yellow is matched loosely because its green and blue need not be exactly 1 and 0: (1, 0.92,
    // 0.02) still counts. The colours below must match exactly, alpha included, and anything else
    // is printed as numbers.
    if (c.r == 1.f && c.g > 0.9f && c.b < 0.1f) return "yellow";
    if (c == Color{1.f, 0.f, 0.f, 1.f}) return "red";
    if (c == Color{0.f, 1.f, 0.f, 1.f}) return "green";
    if (c == Color{0.f, 0.f, 1.f, 1.f}) return "blue";
    return "rgb " + num(c.r) + " " + num(c.g) + " " + num(c.b);
}

// `npc NAME`: what the NPC is doing and what it knows, a few lines of it.
void describeNpc(ScriptRunner& runner, const AI& ai) {
    const std::string name = ai.gameObject().name();
    const auto say = [&](const std::string& text) { runner.print("npc", name + " " + text); };
    const Transform& t = ai.transform();
    // The agent, like the weapon and the two audio sources below, may be absent; its figures then
    // read as zero instead of ending the listing.
    const NavMeshAgent* agent = ai.agent.get();
    // `attackFinished` is negated here: "shot in progress yes" means the attack has not finished.
    say("loop " + std::string(AI::loopName(ai.loop())) + ", " + std::string(AI::activityName(ai.activity())) +
        ", shot in progress " + yesNo(!ai.attackFinished) + ", turning " + yesNo(ai.turning));
    // Shows the measured speed, from the agent's velocity, beside the ordered one, so an NPC told
    // to move but held up stands out: "speed 0.00 (ordered 4.00)".
    say("at " + vec(t.position()) + " facing " + num(eulerAngles(t.rotation()).y, 1) + " speed " +
        num(agent ? glm::length(agent->velocity()) : 0.f) + " (ordered " + num(ai.speedAmt) + ") step " +
        num(ai.stepInterval) + " model yaw " + num(ai.yawAmt, 1));
    say("target " + nameOf(ai.target) + " visible " + yesNo(ai.targetVisible) + " heard player " +
        yesNo(ai.heardPlayer) + " heard target " + yesNo(ai.heardTarget) + " sight " +
        std::string(AI::sightName(ai.lastSight)) + " range " + num(ai.attackRangeAmt, 0));
    say("guard " + vec(ai.startPosition) + " follow " + yesNo(ai.followPlayer) + " ordered " +
        yesNo(ai.orderedMove) + " followed " + yesNo(ai.followed));
    say("waypoint " + nameOf(ai.curWayPoint) + (ai.countBackwards ? " backwards" : " forwards"));
    const NpcWeapon* weapon = ai.NpcWeaponComponent.get();
    const AudioSource* voice = ai.vocalFx.get();
    const AudioSource* feet = ai.footstepsFx.get();
    // The number of sounds played, then the last clip's name if there is one, as in `3 (last
    // "growl")`. The emptiness test guards back(), which must not be called on an empty list.
    std::string voiceText = std::to_string(voice ? voice->played().size() : 0);
    if (voice && !voice->played().empty())
        voiceText += " (last \"" + voice->played().back().clip.name + "\")";
    say("shots " + std::to_string(weapon ? weapon->shotsFired : 0) + " hits " +
        std::to_string(weapon ? weapon->hitsLanded : 0) + " voice " + voiceText + " footsteps " +
        std::to_string(feet ? feet->played().size() : 0) + " hp " + hitPoints(ai) + " of " +
        num(ai.initialHitPoints(), 0));
}

}  // namespace

// The handlers keep references to runner and engine, so both must outlive the commands.
void addNpcCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand(
        "npcs", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const auto npcs = engine.findObjectsOfType<AI>();
            if (npcs.empty()) runner.print("npcs", "none");
            for (const AI* ai : npcs) {
                runner.print("npcs", ai->gameObject().name() + " faction " +
                                         std::to_string(ai->tuning.factionNum) + " " +
                                         std::string(AI::activityName(ai->activity())) + " target " +
                                         nameOf(ai->target) + " hp " + hitPoints(*ai));
            }
            return std::nullopt;
        });
    runner.addCommand("npc", ScriptArg::Name,
                      [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
                          const AI* ai = findNpc(engine, c.text);
                          if (!ai) return noNpc(c.text);
                          describeNpc(runner, *ai);
                          return std::nullopt;
                      });
    // As the player's use command: the script stands for walking up to the NPC and pressing use.
    runner.addCommand("use", ScriptArg::Name,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          AI* ai = findNpc(engine, c.text);
                          if (!ai) return noNpc(c.text);
                          // A body is still found by name, so the command succeeds quietly on it
                          // instead of claiming there is no such NPC.
                          if (ai->enabled()) ai->CommandNPC();  // a body does not answer
                          return std::nullopt;
                      });
    runner.addCommand("order", ScriptArg::TwoNumbers,
                      [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
                          NpcRoster* roster = NpcRoster::Instance.get();
                          // A roster that exists but is switched off counts as none, so no orders
                          // go through it.
                          if (!roster || !roster->isActiveAndEnabled())
                              return std::string("there is no NPC roster in this level");
                          const PlayerVitals* player = engine.findObjectOfType<PlayerVitals>();
                          // The command gives only X and Z; the height comes from the player, or 0
                          // without one. With the player at height 2, `order 10 -5` sends
                          // followers to (10.00, 2.00, -5.00).
                          const float y = player ? player->transform().position().y : 0.f;
                          const Vec3 point{static_cast<float>(c.number), y, static_cast<float>(c.number2)};
                          // The count comes from the roster. Zero is not a failure and prints "0
                          // NPCs sent to ...".
                          const int sent = roster->MoveFollowers(point);
                          runner.print("order", std::to_string(sent) + (sent == 1 ? " NPC" : " NPCs") +
                                                    " sent to " + vec(point));
                          return std::nullopt;
                      });
    runner.addCommand(
        "hit", ScriptArg::NameAndNumber, [&engine](const ScriptCommand& c) -> std::optional<std::string> {
            // Zero is allowed and still goes through ApplyDamage; only a negative amount is turned
            // away, before any creature is looked up.
            if (c.number < 0)
                return "'hit' needs a damage of at least 0, got '" + num(static_cast<float>(c.number)) + "'";
            // Goes through everything with health, not just NPCs with an AI. The dead are skipped,
            // so a body does not take the hit meant for a living creature of the same name. The
            // first match is damaged and the handler returns, so one command hits one creature.
            for (CreatureHealth* h : engine.findObjectsOfType<CreatureHealth>()) {
                if (h->dead() || h->gameObject().name() != c.text) continue;
                const PlayerVitals* vitals = engine.findObjectOfType<PlayerVitals>();
                // Credited to the player when there is one, so the creature sees it as the
                // player's doing; otherwise the source is a default one.
                h->ApplyDamage(static_cast<float>(c.number),
                               vitals ? DamageSource::player(vitals->gameObject()) : DamageSource{});
                return std::nullopt;
            }
            return "no live creature named '" + c.text + "'";
        });
    runner.addCommand("spawn", ScriptArg::Name,
                      [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
                          const GameObject* o = engine.find(c.text);
                          // A missing object and an object without the component end in the same
                          // message; a source that yields nothing has its own, so the script can
                          // tell the two apart.
                          NpcSpawnSource* source = o ? o->getComponent<NpcSpawnSource>() : nullptr;
                          if (!source) return "no spawn source named '" + c.text + "'";
                          NpcBehaviour* npc = source->Spawn();
                          if (!npc) return "spawn source '" + c.text + "' made no NPC";
                          runner.print("spawn", c.text + " made " + npc->gameObject().name());
                          return std::nullopt;
                      });
    // Switches the NPC's object off and on again, as content does when it hides and shows an NPC.
    runner.addCommand("reenable", ScriptArg::Name,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          AI* ai = findNpc(engine, c.text);
                          if (!ai) return noNpc(c.text);
                          GameObject& o = ai->gameObject();
                          // Both switches happen within the one command with no frame between, so
                          // the NPC goes through being disabled and enabled without missing a
                          // frame.
                          o.setActive(false);
                          o.setActive(true);
                          return std::nullopt;
                      });
    // The NPC's perception gizmos, drawn as they are when its gizmos are switched on.
    runner.addCommand(
        "gizmos", ScriptArg::Name, [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
            AI* ai = findNpc(engine, c.text);
            if (!ai) return noNpc(c.text);
            // A local collector: the shapes are gathered here to be printed and are gone when the
            // handler returns.
            DebugDraw draw;
            // The flag is forced on just for this call and then put back, so listing the gizmos
            // does not leave them switched on for an NPC that had them off.
            const bool was = ai->tuning.drawDebugGizmos;
            ai->tuning.drawDebugGizmos = true;
            ai->OnDrawGizmos(draw);
            ai->tuning.drawDebugGizmos = was;
            for (const DebugSphere& s : draw.spheres())
                runner.print("gizmo", "sphere " + vec(s.centre) + " radius " + num(s.radius) + " " +
                                          colourName(s.color));
            for (const DebugLine& l : draw.lines())
                runner.print("gizmo", "line " + vec(l.from) + " to " + vec(l.to) + " " + colourName(l.color));
            return std::nullopt;
        });
    // Things lying loose in the level to be picked up: guns left by removed bodies, freed arrows.
    runner.addCommand("pickups", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          // Tracks whether a line was printed. Testing the search result for
                          // emptiness would not do, since every tagged object may be skipped as
                          // part of a creature.
                          bool any = false;
                          for (const GameObject* o : engine.findGameObjectsWithTag("Usable")) {
                              if (o->getComponentInParent<CreatureHealth>()) continue;  // still on a body
                              runner.print("pickup", o->name() + " at " + vec(o->transform().position()));
                              any = true;
                          }
                          if (!any) runner.print("pickup", "none");
                          return std::nullopt;
                      });
}

}  // namespace hunt::app
