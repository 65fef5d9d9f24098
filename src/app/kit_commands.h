#pragma once
// Script commands for the player's body and weapon: `teleport X Z`, `stance stand|crouch|prone`,
// `sprint on|off`, `lean left|right|off` and `fire` (the weapon in hand, along the main camera's view, with
// the player as the attacker). They act on the kit's components as the controls would.

#include "app/script_runner.h"

namespace hunt::app {

void addKitCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
