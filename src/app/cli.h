#pragma once
// The hunt command line: `hunt [demo]`, `hunt run SCRIPT`, `hunt play`, with --data-dir, --fresh, --seed,
// --realtime and the options of the outside pages, the ads and analytics.

#include <ostream>

namespace hunt {
class Engine;
}  // namespace hunt

namespace hunt::app {

class AdServices;
class PlayFrontEnd;
class ReplayClock;
class ScriptRunner;

// One policy for the process's exit code, written in `hunt --help` and the README.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailedRun = 1;  // the run went wrong: the demo did not finish the road
inline constexpr int kExitUsage = 2;      // a bad option or value, or a script refused or stopped at a line

// Returns the process exit code, one of the above. `play` is the desktop window's front end; without one,
// `hunt play` says the build has no window.
int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, PlayFrontEnd* play = nullptr);

// Every command a script may use, as `hunt run` offers them; `clock` is a replay's at the recorded pace.
void addScriptCommands(ScriptRunner& runner, Engine& engine, AdServices& services,
                       ReplayClock* clock = nullptr);

}  // namespace hunt::app
