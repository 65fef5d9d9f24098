#pragma once
// Script commands for the figures' procedural animation: `poses` lists every animated creature and person
// of the active level with its pose as the animator left it (the walk cycle and each leg's swing, the head
// down to graze, the lean into a turn, the fall at a death, a hit's flinch, a rifle's aim and kick), the
// pose the window draws.

#include "app/script_runner.h"

namespace hunt::app {

void addPoseCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
