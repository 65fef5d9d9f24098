#pragma once
// Script commands about the persistent store: `store` lists the store file, what happened to it at start,
// whether the last save worked and every key with its type and value; `crash` kills the process on the
// spot with SIGKILL, as a phone kills a game in the background (no quit hook, no flush), so that a script
// can show what a new start still finds.

#include "app/script_runner.h"

namespace hunt::app {

void addStoreCommands(ScriptRunner& runner, Engine& engine);

}  // namespace hunt::app
