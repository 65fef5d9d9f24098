#pragma once
// Script commands for what is on screen: `ui`, the listing of the active panels, buttons, sliders, texts and
// images, nested as the scene nests them; and `alert`, which raises the alert panel in each of its kinds.

#include "app/script_runner.h"

namespace hunt::app {

void addUiCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
