/*
 * Registers script commands that work the player by pressing the input map's controls and running
 * frames, and others that print the state of body, weapons, shots and HUD. Each handler looks the
 * player up afresh through playerKit, so nothing about the player is kept between commands. A
 * handler returns nullopt when it is done and a message when it could not be carried out; a
 * refusal by the body or weapon itself is printed and still counts as done. Where a refusal is
 * reported for a jump or a weapon, its reason is read before the press, because the frame that
 * follows changes the state it depends on.
 */
#include "app/kit_commands.h"

#include <string>

#include "app/format.h"
#include "app/player_kit.h"
#include "platform/kit.h"
#include "view/camera_control.h"

namespace hunt::app {

namespace {

constexpr const char* kNoPlayer = "there is no player in this scene";
constexpr const char* kNoWeapon = "the player has no weapon in hand";
// Upper bound on the extra frames `lean` runs, so a lean that never reaches its full value cannot
// hold the script for good.
constexpr int kMaxLeanFrames = 120;

// Checks the command's word against the accepted ones, by exact, case-sensitive match. The result
// is inverted from what the name suggests: nullopt means the word is fine, and a string is the
// message to return. For `stance sit` it gives "'stance' takes stand|crouch|prone, got 'sit'".
std::optional<std::string> choose(const ScriptCommand& c, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (c.text == w) return std::nullopt;
    std::string list;
    for (const char* w : words)
        list += (list.empty() ? "" : "|") + std::string(w);
    return "'" + c.name + "' takes " + list + ", got '" + c.text + "'";
}

// The player's body with its controls; both empty when the scene has no player.
struct Body {
    PlayerMotor* motor = nullptr;
    InputMap* input = nullptr;
};

// Demands the camera control as well as the motor, so a handler that has tested only `motor` knows
// the control was there too; teleport relies on this when it dereferences the control.
Body body(const Engine& engine) {
    const PlayerKit kit = playerKit(engine);
    if (!kit.control || !kit.motor) return {};
    return {kit.motor, kit.input};
}

WeaponInventory* inventory(const Engine& engine) {
    return playerKit(engine).inventory;
}

// Null both when there is no inventory and when the inventory has no current weapon, so callers
// need a single test.
WeaponHandler* inHand(const Engine& engine) {
    WeaponInventory* inv = inventory(engine);
    return inv ? inv->CurrentWeaponHandler.get() : nullptr;
}

// Prone is tested first and wins if both flags are set.
std::string stanceName(const PlayerMotor& m) {
    return m.prone ? "prone" : m.crouched ? "crouching" : "standing";
}

// "shot 3 Rifle at 12.350 s from (0.00, 1.60, -20.00): hit Deer 2 (body) at (...), 100 damage, killed"
std::string shotLine(const ShotRecord& s) {
    std::string line = std::to_string(s.number) + " " + s.weapon + " at " + fixed(s.time, 3) + " s from " +
                       point(s.origin) + ": ";
    using O = ShotRecord::Outcome;
    switch (s.outcome) {
        case O::InFlight: return line + "arrow in flight";
        case O::Lost: return line + "arrow lost";
        case O::Nothing: return line + "nothing in range";
        case O::Impact: return line + "hit " + s.target + " at " + point(s.point) + ", no damage";
        // Damage is rounded to a whole number, so 37.6 reads "38 damage"; exactly zero reads "no
        // damage". The kill is added independently of the amount.
        case O::Creature:
            return line + "hit " + s.target + " (" + s.part + ") at " + point(s.point) + ", " +
                   (s.damage > 0.f ? fixed(s.damage, 0) + " damage" : std::string("no damage")) +
                   (s.killed ? ", killed" : "");
    }
    // Reached only by a value that matches no case; the common part is still returned.
    return line;
}

// `struck` is printed only for an arrow that is stuck or can be picked up; a flying one gives just
// its name and place.
std::string arrowLine(const ArrowFlight& a) {
    const std::string at = point(a.transform().position());
    switch (a.state) {
        case ArrowFlight::State::Flying: return a.gameObject().name() + " flying at " + at;
        case ArrowFlight::State::Stuck: return a.gameObject().name() + " stuck in " + a.struck + " at " + at;
        case ArrowFlight::State::Pickup:
            return a.gameObject().name() + " in " + a.struck + " at " + at + ", for the taking";
    }
    return a.gameObject().name();
}

// Expects degrees already wrapped to -180..180, negative to the left. Both limits are inclusive:
// 45 is "ahead" and 135 is "behind". Between them the sign decides, so -90 gives "the left" and 60
// "the right". An unwrapped 350 would come out as "behind".
const char* sideOf(float bearingDeg) {
    const float b = std::abs(bearingDeg);
    return b <= 45.f ? "ahead" : b >= 135.f ? "behind" : bearingDeg > 0.f ? "the right" : "the left";
}

// What the HUD shows, a line a piece, as the window draws it.
void listHud(ScriptRunner& runner, KitHud& hud) {
    // Must come before any field is read, since the lines below print what the refresh leaves in
    // the HUD.
    hud.refresh();
    const auto say = [&runner](const std::string& line) { runner.print("hud", line); };
    // With no weapon name the whole weapon line is left out, while health and sight are still
    // printed.
    if (!hud.weaponName.empty()) {
        std::string line = hud.weaponName + " " + std::to_string(hud.ammo) + "/" +
                           std::to_string(hud.magazineSize) + ", " + std::to_string(hud.spare) + " spare, ";
        // Used only by the three timed states; ready, empty and not in hand have no time to show.
        const std::string left = " " + fixed(hud.readySeconds, 1) + " s";
        using R = KitHud::Readiness;
        switch (hud.readiness) {
            case R::Ready: line += "ready"; break;
            // `arrows` changes only the wording, so a bow draws and nocks where a gun raises and
            // reloads.
            case R::Raising: line += (hud.arrows ? "drawing" : "raising") + left; break;
            case R::Reloading: line += (hud.arrows ? "nocking" : "reloading") + left; break;
            case R::BetweenShots: line += "between shots" + left; break;
            case R::Empty: line += "empty"; break;
            case R::None: line += "not in hand"; break;
        }
        say(line);
    }
    say("health " + fixed(hud.health, 0) + "/" + fixed(hud.maxHealth, 0));
    switch (hud.sight) {
        case KitHud::Sight::Crosshair: say("sight crosshair"); break;
        case KitHud::Sight::Scope: say("sight scope, " + fixed(hud.zoomFov, 0) + " degrees"); break;
        case KitHud::Sight::BowSight:
            say(std::string("sight bow sight, ") + (hud.arrowDrawn ? "arrow drawn" : "no arrow"));
            break;
    }
    // Read once, so the ages of all flashes are measured from the same moment: with now at 12.6, a
    // flash at 12.2 reads "0.4 s ago".
    const float now = hud.now();
    for (const KitHud::HitFlash& f : hud.hitFlashes) {
        const std::string ago = fixed(now - f.time, 1) + " s ago";
        // The bearing and attacker are printed only for a known source; otherwise the flash has no
        // side to name.
        if (f.known)
            say("hit flash from " + std::string(sideOf(f.bearingDeg)) + " (" + fixed(f.bearingDeg, 0) +
                " degrees) by " + f.attacker + ", " + ago);
        else
            say("hit flash all round, " + ago);
    }
    if (hud.markerLive())
        say(std::string("marker ") + (hud.marker == KitHud::MarkerKind::Kill ? "kill" : "hit") + " on " +
            hud.markerTarget);
    for (const KitHud::MuzzleFlash& f : hud.muzzleFlashes)
        say("muzzle flash " + f.shooter + (f.player ? " (yours)" : "") + " at " + point(f.position));
    for (const KitHud::WorldMark& m : hud.worldMarks)
        say("mark " + m.shooter + " on " + m.surface + " at " + point(m.point));
    if (!hud.useTarget.empty()) say("use " + hud.useTarget);
}

// The handlers hold the runner and engine by reference, so both must outlive any call of the
// commands registered here.
void addBodyCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand("teleport", ScriptArg::TwoNumbers,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          Body b = body(engine);
                          if (!b.motor) return std::string(kNoPlayer);
                          b.motor->Teleport(static_cast<float>(c.number), static_cast<float>(c.number2));
                          // The view goes along at once, without sweeping across the level.
                          CameraControl& cc = *playerKit(engine).control;
                          // Read back after the move instead of built from the arguments, because
                          // the command gives only two coordinates and the height is known only
                          // once Teleport has placed the body.
                          const Vec3 feet = b.motor->transform().position();
                          // The follow positions, the camera position and the damping velocity are
                          // set together. Leaving one at its old value would let the smoothing
                          // start from the place the player has left. No frame is run here.
                          cc.targetPos = cc.tempLerpPos = feet;
                          cc.camPos = feet + kUp * b.motor->midPos;
                          cc.dampVel = Vec3{0.f};
                          cc.movingTime = static_cast<float>(engine.time().time);
                          return std::nullopt;
                      });
    // Presses the stance toggles that lead there; standing up needs headroom.
    runner.addDrivingCommand(
        "stance", ScriptArg::Name, [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
            if (auto bad = choose(c, {"stand", "crouch", "prone"})) return bad;
            Body b = body(engine);
            if (!b.motor) return std::string(kNoPlayer);
            const bool crouch = c.text == "crouch";
            const bool prone = c.text == "prone";
            // The presses are toggles, so each is made only if the body is not yet in that stance;
            // pressing crouch while already crouched would undo it. Asking for the present stance
            // presses nothing but still runs a frame.
            if (crouch && !b.motor->crouched) b.input->pressCrouch();
            if (prone && !b.motor->prone) b.input->pressProne();
            // Standing has no control of its own: it is reached by toggling off whichever low
            // stance is on.
            if (!crouch && !prone) {
                if (b.motor->crouched) b.input->pressCrouch();
                if (b.motor->prone) b.input->pressProne();
            }
            // Held as a Ref across the frame and tested afterwards, because the frame may remove
            // the player.
            const Ref<PlayerMotor> motor(b.motor);
            engine.runFrames(1);
            // Compares both flags with the wanted stance after the frame, so a body that stayed
            // low is noticed. This is printed and the command still succeeds, which lets the
            // script go on.
            if (motor && (motor->crouched != crouch || motor->prone != prone))
                runner.print("stance", "no room to stand up here: still " + stanceName(*motor));
            return std::nullopt;
        });
    runner.addDrivingCommand("sprint", ScriptArg::Name,
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 if (auto bad = choose(c, {"on", "off"})) return bad;
                                 Body b = body(engine);
                                 if (!b.motor) return std::string(kNoPlayer);
                                 // The hold stays set after the command returns, so sprinting is
                                 // requested in later frames too, until `sprint off` clears it.
                                 b.input->sprintHold = c.text == "on";
                                 engine.runFrames(1);
                                 return std::nullopt;
                             });
    // Holds the lean until the head is out as far as it goes.
    runner.addDrivingCommand("lean", ScriptArg::Name,
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 if (auto bad = choose(c, {"left", "right", "off"})) return bad;
                                 Body b = body(engine);
                                 if (!b.motor) return std::string(kNoPlayer);
                                 // Both holds are written each time, so choosing one side lets go
                                 // of the other and `off` releases both. They stay as set when the
                                 // command returns.
                                 b.input->leanLeftHold = c.text == "left";
                                 b.input->leanRightHold = c.text == "right";
                                 // The lean amount at which the loop stops: -1 fully left, 1 fully
                                 // right, 0 upright. The comparison is exact, so it relies on the
                                 // motor ending on these very values.
                                 const float wanted = c.text == "left" ? -1.f : c.text == "right" ? 1.f : 0.f;
                                 const Ref<PlayerMotor> motor(b.motor);
                                 engine.runFrames(1);
                                 // One frame has already run, so at most 121 frames pass in all.
                                 // The Ref is tested before each read in case a frame removed the
                                 // player. Running out of frames ends the command without a
                                 // message.
                                 for (int i = 0; i < kMaxLeanFrames && motor && motor->leanAmt != wanted; ++i)
                                     engine.runFrames(1);
                                 return std::nullopt;
                             });
    runner.addDrivingCommand("jump", ScriptArg::None,
                             [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                                 Body b = body(engine);
                                 if (!b.motor) return std::string(kNoPlayer);
                                 // Worked out before the press, since the frame may lift the
                                 // player off the ground and make a good jump look refused. Being
                                 // in the air is tested first, so a crouched player who is falling
                                 // reads "not on the ground".
                                 const char* refused = !b.motor->grounded ? "not on the ground"
                                                       : b.motor->crouched || b.motor->prone ? "not standing"
                                                                                             : nullptr;
                                 // Pressed even when a refusal is expected, so the body's own
                                 // rules decide and the reason is only reported.
                                 b.input->pressJump();
                                 engine.runFrames(1);
                                 if (refused) runner.print("jump", std::string("no jump: ") + refused);
                                 return std::nullopt;
                             });
    runner.addCommand(
        "body", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const PlayerMotor* m = body(engine).motor;
            if (!m) return std::string(kNoPlayer);
            std::string line = "at " + point(m->transform().position()) + ", " + stanceName(*m) + ", ";
            // Jumping is tested before the ground check, so the rise of a jump is not listed as a
            // fall.
            line += m->jumping     ? "jumping"
                    : !m->grounded ? "falling " + fixed(m->fallingDistance, 2) + " m"
                                   : std::string("on the ground");
            if (m->sprintActive) line += ", sprinting";
            // Stamina is kept as a fraction: 0.75 reads "75%".
            line += ", stamina " + fixed(m->stamina * 100.f, 0) + "%";
            // Left out when upright. The sign gives the side and the size the distance, so -0.3
            // reads "leaning 0.30 m left".
            if (m->leanPos != 0.f)
                line += ", leaning " + fixed(std::abs(m->leanPos), 2) + " m " +
                        (m->leanPos < 0.f ? "left" : "right");
            line += ", capsule " + fixed(m->capsuleHeight, 2) + " m";
            runner.print("body", line);
            return std::nullopt;
        });
}

void addWeaponCommands(ScriptRunner& runner, Engine& engine) {
    // A weapon control pressed for a frame; what the weapon would refuse is printed with its reason.
    const auto weaponControl = [&runner, &engine](const char* refusedVerb,
                                                  const char* (WeaponHandler::*refusal)() const,
                                                  void (InputMap::*press)()) {
        // Builds one handler for fire and reload alike. The verb and the two member pointers are
        // copied into it, because the parameters are gone by the time the command runs; runner and
        // engine are held by reference.
        return [&runner, &engine, refusedVerb, refusal,
                press](const ScriptCommand& c) -> std::optional<std::string> {
            Body b = body(engine);
            WeaponHandler* weapon = inHand(engine);
            if (!b.motor || !weapon) return std::string(kNoWeapon);
            // Asked before the press: after the frame a weapon that did fire could report itself
            // not ready, and a good shot would be listed as refused.
            const char* refused = (weapon->*refusal)();
            // A copy, so the message after the frame names the weapon that was pressed even if
            // another is in hand by then.
            const std::string name = weapon->weaponName;
            (b.input->*press)();
            // A tap of the trigger, not a hold.
            if (press == &InputMap::pressFire) b.input->releaseFire();
            // For fire, press and release are both in before this frame, so the trigger is not
            // left held for the frames after it.
            engine.runFrames(1);
            if (refused) runner.print(c.name, name + " " + refusedVerb + ": " + refused);
            return std::nullopt;
        };
    };
    runner.addDrivingCommand(
        "fire", ScriptArg::None,
        weaponControl("did not fire", &WeaponHandler::notReadyReason, &InputMap::pressFire));
    runner.addDrivingCommand(
        "reload", ScriptArg::None,
        weaponControl("not reloaded", &WeaponHandler::reloadRefusal, &InputMap::pressReload));
    runner.addCommand("shots", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          const WeaponInventory* inv = inventory(engine);
                          if (!inv) return std::string(kNoWeapon);
                          if (inv->shots.empty()) runner.print("shot", "none");
                          for (const ShotRecord& s : inv->shots)
                              runner.print("shot", shotLine(s));
                          return std::nullopt;
                      });
    runner.addCommand("impacts", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          const WeaponInventory* inv = inventory(engine);
                          if (!inv) return std::string(kNoWeapon);
                          if (inv->impacts.empty()) runner.print("impact", "none");
                          for (const Impact& i : inv->impacts) {
                              runner.print("impact", i.weapon + " shot " + std::to_string(i.shot) + " on " +
                                                         i.surface + " at " + point(i.point));
                          }
                          return std::nullopt;
                      });
    runner.addCommand("arrows", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          // Searches the whole scene, not the inventory, so this listing works
                          // without a player as well.
                          const auto arrows = engine.findObjectsOfType<ArrowFlight>();
                          if (arrows.empty()) runner.print("arrow", "none");
                          for (const ArrowFlight* a : arrows)
                              runner.print("arrow", arrowLine(*a));
                          return std::nullopt;
                      });
    runner.addCommand(
        "weapons", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const WeaponInventory* inv = inventory(engine);
            if (!inv) return std::string(kNoWeapon);
            // On the same clock as reloadEndTime: with a reload ending at 12.5 and now at 11.0 the
            // line says "reloading 1.5 s".
            const float now = static_cast<float>(engine.time().time);
            for (const Ref<WeaponHandler>& ref : inv->weapons) {
                const WeaponHandler* w = ref.get();
                // An inventory slot may hold an empty Ref; it is skipped without a line.
                if (!w) continue;
                std::string line = w->weaponName + (inv->CurrentWeaponHandler.get() == w ? " in hand" : "") +
                                   ", " + std::to_string(w->ammo) + " of " + std::to_string(w->magazineSize) +
                                   " loaded, " + std::to_string(w->reserveAmmo) + " spare";
                if (w->reloading) line += ", reloading " + fixed(w->reloadEndTime - now, 1) + " s";
                runner.print("weapon", line);
            }
            return std::nullopt;
        });
    runner.addCommand("hud", ScriptArg::None,
                      [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
                          KitHud* hud = KitHud::Instance.get();
                          // Needs the HUD and a player's camera control; lacking either gives the
                          // same message.
                          if (!hud || !playerKit(engine).control) return std::string(kNoPlayer);
                          listHud(runner, *hud);
                          return std::nullopt;
                      });
    // The use control pressed for a frame: the NPC in front within reach hears it.
    runner.addCommand(
        "usekey", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            Body b = body(engine);
            if (!b.motor) return std::string(kNoPlayer);
            const PlayerKit kit = playerKit(engine);
            // Found before the press, so the line names whoever was in reach when the control went
            // down, not after the frame. With nobody there the control is pressed all the same.
            NpcBehaviour* npc = kit.vitals ? kit.vitals->UseTarget() : nullptr;
            b.input->pressUse();
            engine.runFrames(1);
            runner.print("usekey", npc ? "used " + npc->gameObject().name() : std::string("nobody in reach"));
            return std::nullopt;
        });
    // Turns the view onto the middle of an object's body (its collider), as a look would.
    runner.addDrivingCommand(
        "face", ScriptArg::Name, [&engine](const ScriptCommand& c) -> std::optional<std::string> {
            GameObject* target = engine.find(c.text);
            const PlayerKit kit = playerKit(engine);
            if (!kit.control) return std::string("there is no player camera in this scene");
            if (!target) return "nothing active named '" + c.text + "' to face";
            // The collider's centre is in the object's own space, so it goes through the transform
            // to become a world point. An object without a collider is aimed at by its origin.
            const Collider* shape = target->getComponent<Collider>();
            const Vec3 aim = target->transform().transformPoint(shape ? shape->center : Vec3{0.f});
            const Vec3 d = aim - kit.control->transform().position();
            // Yaw goes into rotationX and pitch into rotationY, both set outright. Pitch is the
            // height difference against the horizontal distance: an offset of (3, 5, 4) has a
            // horizontal length of 5 and gives 45 degrees up. No frame is run here, so the view
            // turns with the next one.
            kit.look->rotationX = yawOf(d);
            kit.look->rotationY = glm::degrees(std::atan2(d.y, glm::length(Vec2{d.x, d.z})));
            return std::nullopt;
        });
}

}  // namespace

// The two groups share no command name, so neither replaces a command of the other. Runner and
// engine must stay alive as long as the commands can be called.
void addKitCommands(ScriptRunner& runner, Engine& engine) {
    addBodyCommands(runner, engine);
    addWeaponCommands(runner, engine);
}

}  // namespace hunt::app
