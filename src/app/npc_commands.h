#pragma once
// The `npcs` script command: lists the level's NPCs with their faction, state, target and hit points.

#include "app/script_runner.h"

namespace hunt::app {

void addNpcCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
