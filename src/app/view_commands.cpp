/*
 * Drives the player's view, movement and weapons from script lines and prints the state of the
 * camera. A command looks up the player's kit when it runs, then writes to the look, input or
 * weapon components, or plays a button press over several frames. Commands that run frames hold
 * the input through a Ref, because the scene can change under them before the control is let go.
 * Driving commands are kept apart from `weapon`, `switch` and `camera`, since a recording already
 * holds what the former did to the controls.
 */
#include "app/view_commands.h"

#include <cstdio>
#include <string>

#include "app/listing_format.h"
#include "app/player_kit.h"
#include "platform/kit.h"
#include "platform/touch.h"
#include "view/camera_control.h"
#include "view/weapon_manager.h"

namespace hunt::app {

namespace {

constexpr const char* kScrollAxis = "Mouse Scroll Wheel";
// Also the answer of `weapon` and `switch` when the camera is there but the inventory or selector
// they need is not.
constexpr const char* kNoPlayer = "there is no player camera in this scene";
// A hold of the toggle longer than this many frames is no tap (a tap would start a return to first person).
constexpr int kHoldFrames = 32;
constexpr int kOrbitFrames = 15;  // past the 0.2 s after which a hold orbits
// Upper limit on the frames `view first` waits for the camera to come back, so a return that never
// completes cannot hang the script.
constexpr int kMaxReturnFrames = 600;

// `currentWeapon` counts from 0 and the text from 1: index 0 of three weapons reads `(1 of 3)`.
// Without an inventory or a current handler it says `no weapon`.
std::string weaponText(const PlayerKit& kit) {
    const WeaponInventory* inv = kit.inventory;
    const WeaponHandler* h = inv ? inv->CurrentWeaponHandler.get() : nullptr;
    if (!h) return "no weapon";
    return h->weaponName + " (" + std::to_string(inv->currentWeapon + 1) + " of " +
           std::to_string(inv->weapons.size()) + ")";
}

}  // namespace

// A non-null `control` stands for the whole player here: `look`, `input` and `vitals` are used
// after that test alone, while the inventory and the selector are tested on their own. The engine
// is kept by reference and must outlive the commands.
void addViewCommands(ScriptRunner& runner, Engine& engine) {
    // Yaw a few turns either way, pitch no further than straight up or down.
    runner.addDrivingCommand("look", ScriptArg::TwoNumbers.within({-3600, 3600}, {-90, 90}),
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 PlayerKit kit = playerKit(engine);
                                 if (!kit.control) return std::string(kNoPlayer);
                                 // The angles are set outright, not added to: `look 90 0` given
                                 // twice in a row still asks for a yaw of 90.
                                 kit.look->rotationX = static_cast<float>(c.number);
                                 kit.look->rotationY = static_cast<float>(c.number2);
                                 return std::nullopt;
                             });
    runner.addDrivingCommand("move", ScriptArg::TwoNumbers.within(-1, 1),
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 PlayerKit kit = playerKit(engine);
                                 if (!kit.control) return std::string(kNoPlayer);
                                 // No frame is run and nothing is reset here, unlike `walk`; `move
                                 // 0 0` is the way to let go.
                                 kit.input->moveX = static_cast<float>(c.number);
                                 kit.input->moveY = static_cast<float>(c.number2);
                                 return std::nullopt;
                             });
    runner.addDrivingCommand("walk", ScriptArg::Seconds,
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 PlayerKit kit = playerKit(engine);
                                 if (!kit.control) return std::string(kNoPlayer);
                                 const Ref<InputMap> input(kit.input);
                                 input->moveY = 1.f;
                                 // The frames run inside the command, so the script's next line
                                 // starts only after the walk has ended.
                                 engine.runFor(c.number);
                                 // The scene may have changed meanwhile; only a live input is let go.
                                 if (InputMap* in = input.get()) in->moveY = 0.f;
                                 return std::nullopt;
                             });
    runner.addCommand("weapon", ScriptArg::Count.within(1, 1000),
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          PlayerKit kit = playerKit(engine);
                          if (!kit.control || !kit.inventory) return std::string(kNoPlayer);
                          // Scripts count weapons from 1 and the inventory from 0, so `weapon 2`
                          // selects index 1. The range check on the argument keeps the index from
                          // going below 0.
                          const int index = static_cast<int>(c.number) - 1;
                          if (!kit.inventory->SelectWeapon(index)) {
                              return "there is no weapon " + c.text + " (the player has " +
                                     std::to_string(kit.inventory->weapons.size()) + ")";
                          }
                          // The selector keeps an index of its own. It is set only after the
                          // inventory has accepted the weapon, so a refused number leaves the
                          // selector as it was.
                          if (WeaponManager* s = kit.selector) {
                              s->currentWeaponIndex = index;
                              s->UpdateWeapon();
                          }
                          return std::nullopt;
                      });
    runner.addCommand("switch", ScriptArg::None,
                      [&engine](const ScriptCommand&) -> std::optional<std::string> {
                          PlayerKit kit = playerKit(engine);
                          if (!kit.control || !kit.selector) return std::string(kNoPlayer);
                          kit.selector->SwitchWeapon();
                          // Here the selector chooses and the inventory follows, the reverse of
                          // `weapon`; without this step the two would disagree about the weapon in
                          // hand.
                          if (kit.inventory) kit.inventory->SelectWeapon(kit.selector->currentWeaponIndex);
                          return std::nullopt;
                      });
    runner.addDrivingCommand("aim", ScriptArg::Name,
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 // The word is checked before the player is looked up, so a typing
                                 // error is reported even in a scene without one.
                                 if (c.text != "on" && c.text != "off")
                                     return "'aim' takes on or off, got '" + c.text + "'";
                                 PlayerKit kit = playerKit(engine);
                                 if (!kit.control) return std::string(kNoPlayer);
                                 // The aim control; the kit sets the sights' flag on the next frame.
                                 kit.input->zoomHold = c.text == "on";
                                 return std::nullopt;
                             });
    runner.addDrivingCommand(
        "view", ScriptArg::Name, [&engine](const ScriptCommand& c) -> std::optional<std::string> {
            if (c.text != "third" && c.text != "first")
                return "'view' takes third or first, got '" + c.text + "'";
            PlayerKit kit = playerKit(engine);
            if (!kit.control) return std::string(kNoPlayer);
            const Ref<CameraControl> control(kit.control);
            const Ref<InputMap> input(kit.input);
            const bool third = c.text == "third";
            // The toggle flips the view, so pressing it when the camera is already as asked would
            // take it away again.
            if (control->thirdPersonActive == third) return std::nullopt;
            if (third && !control->allowThirdPerson)
                return std::string("this camera has no third-person view");
            if (!third && !control->allowFirstPerson)
                return std::string("this camera cannot return to first person");
            // A tap of the toggle, as a thumb would; the return to first person eases in over a few frames.
            input->pressToggleCamera();
            // The press has to last through a frame to be seen; letting go at once would leave no
            // frame with the toggle down. The release then gets a frame of its own.
            engine.runFrames(1);
            if (InputMap* in = input.get()) in->releaseToggleCamera();
            engine.runFrames(1);
            // Going to third person skips this loop, so that way takes three frames in total.
            // Going to first person adds one frame at a time until the camera has left third
            // person, and `control` is tested on each turn in case the scene drops it.
            for (int i = 0; !third && i < kMaxReturnFrames && control && control->thirdPersonActive; ++i)
                engine.runFrames(1);
            engine.runFrames(1);
            return std::nullopt;
        });
    runner.addDrivingCommand("zoom", ScriptArg::Number,
                             [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                                 PlayerKit kit = playerKit(engine);
                                 if (!kit.control) return std::string(kNoPlayer);
                                 if (!kit.control->thirdPersonActive)
                                     return std::string("'zoom' needs the third-person view (view third)");
                                 // Hold the toggle until it orbits, scroll once, and hold on past a tap
                                 // before letting go.
                                 const Ref<InputMap> input(kit.input);
                                 // Clears any scroll left on the axis, so that nothing zooms while
                                 // the hold is building up.
                                 TouchAxes::SetAxis(kScrollAxis, 0.f);
                                 input->pressToggleCamera();
                                 engine.runFrames(kOrbitFrames);
                                 // The scroll is on the axis for exactly one frame; left there, it
                                 // would count again in the frames that follow.
                                 TouchAxes::SetAxis(kScrollAxis, static_cast<float>(c.number));
                                 engine.runFrames(1);
                                 TouchAxes::SetAxis(kScrollAxis, 0.f);
                                 // 15 frames to start orbiting, 1 with the scroll and these 16
                                 // make 32 with the toggle held; one more frame follows the
                                 // release.
                                 engine.runFrames(kHoldFrames - kOrbitFrames - 1);
                                 if (InputMap* in = input.get()) in->releaseToggleCamera();
                                 engine.runFrames(1);
                                 return std::nullopt;
                             });
    runner.addCommand(
        "camera", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            PlayerKit kit = playerKit(engine);
            if (!kit.control) return std::string(kNoPlayer);
            const CameraControl& cc = *kit.control;
            const Transform& cam = cc.gameObject().transform();
            const Vec3 p = cam.position();
            const Vec3 e = cam.eulerAngles();
            // Pitch is the camera's x angle with its sign turned. Adding 0.0 makes the negative
            // zero of a level view a plain zero, which prints without a minus.
            std::string line = std::string(cc.thirdPersonActive ? "third person" : "first person") + " at (" +
                               fixed(p.x, 2) + ", " + fixed(p.y, 2) + ", " + fixed(p.z, 2) + "), yaw " +
                               fixed(wrapAngle(e.y), 1) + ", pitch " + fixed(-wrapAngle(e.x) + 0.0, 1);
            if (cc.thirdPersonActive) {
                // The distance shown is the sum of two fields, the smoothed part and the current
                // offset, set beside the zoom distance for comparison.
                line += ", distance " + fixed(cc.smoothedDistance + cc.currentDistance, 2) + " of zoom " +
                        fixed(cc.zoomDistance, 2);
                if (cc.tpSwitching) line += ", returning";
            }
            if (kit.vitals->zoomed) line += ", aiming";
            line += ", weapon " + weaponText(kit);
            // What the view adds on top: the roll of strafe and lean, the weapon's landing dip, where the
            // weapon sits under the camera, the weapon camera's field of view and the look speed.
            line += ", roll " + fixed(wrapAngle(e.z), 1) + ", weapon dip " + fixed(cc.gunDown, 3);
            if (const GameObject* weapon = cc.weaponObj.get()) {
                const Vec3 local = weapon->transform().localPosition();
                line += ", weapon at (" + fixed(local.x, 2) + ", " + fixed(local.y, 2) + ", " +
                        fixed(local.z, 2) + ")";
            }
            // A missing selector and a selector without a weapon camera both print `none`, so this
            // part of the line is there in either case, while the weapon's place is left out when
            // there is no weapon object.
            const Camera* weaponCamera = kit.selector ? kit.selector->weaponCamera.get() : nullptr;
            line += ", weapon camera fov " +
                    (weaponCamera ? fixed(weaponCamera->fieldOfView, 1) : std::string("none"));
            line += ", sensitivity " + fixed(kit.look->sensitivity, 2);
            runner.print("camera", line);
            return std::nullopt;
        });
}

}  // namespace hunt::app
