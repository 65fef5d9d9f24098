#pragma once
// Script commands for the player's body and weapons. They press and hold the player's controls on the kit's
// input map, as a thumb or a key would, and run the frame in which the body or the weapon answers:
// `stance stand|crouch|prone`, `sprint on|off`, `lean left|right|off` (held until the head is out),
// `jump`, `fire` and `reload` (the weapon in hand; a refusal is printed with its reason). `teleport X Z`
// stands the player at X, Z on whatever is there, the view with it. `face NAME` turns the view onto an
// object's body. Listings: `body` (where the player stands, stance, air, sprint, stamina, lean), `weapons`
// (rounds loaded and spare), `shots` (the last shots: weapon, time, origin, what was hit, where, damage),
// `impacts` (the marks shots left on the world) and `arrows` (flying, stuck, or lying for the taking).
// `hud` lists what the HUD shows (rounds and readiness, health, the sight, hit flashes with their side,
// hit and kill markers, muzzle flashes, NPC shots' marks, the NPC in reach of the use control); `usekey`
// presses the use control for a frame and says whom it reached.

#include "app/script_runner.h"

namespace hunt::app {

void addKitCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
