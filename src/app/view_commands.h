#pragma once
// Script commands that drive the player view: `look YAW PITCH`, `move X Z`, `walk SECONDS`, `weapon N`,
// `switch`, `aim on|off`, `view third|first`, `zoom AXIS` and `camera` (the camera's position, rotation and
// mode, and the weapon in hand). They act through the player's kit components, as the touch controls would.

#include "app/script_runner.h"

namespace hunt::app {

void addViewCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
