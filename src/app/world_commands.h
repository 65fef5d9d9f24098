#pragma once
// Script commands that look at the world: `agents` lists the navigation agents with where they stand and how
// far they still have to go, under a line with the game time and the time scale (so a frozen level shows).

#include "app/script_runner.h"

namespace hunt::app {

void addWorldCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
