#pragma once
// Script commands for the wildlife: `animals` lists every live animal of the active level (the sheep, the
// lion, the elephant) with where it stands and what it is doing: its waypoint, its idle clip, its calls,
// its hit points, or its death.

#include "app/script_runner.h"

namespace hunt::app {

void addWildlifeCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
