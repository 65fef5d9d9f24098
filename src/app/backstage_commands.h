#pragma once
// Script commands that show state no screen shows: `find NAME` (where an object is, its parent, tag and
// active state), `sky` (the scene's sky, fog and ambient light), `render` (shadows and the graphics step)
// and `analytics` (what the analytics service was told and what it kept).

#include "app/script_runner.h"

namespace hunt::app {

void addBackstageCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
