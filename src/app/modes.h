#pragma once
// The hunt command's modes, each in its own file: `run` (run_mode.cpp), `play` (play_mode.cpp) and the
// demo (demo_mode.cpp). The command line decides the run (app/cli.cpp) and hands it to one of them; each
// starts and ends its session the same way (app/session.h) and differs in where the log goes and what
// drives the game meanwhile.

#include <optional>
#include <ostream>
#include <string>

#include "app/session.h"

namespace hunt::app {

class PlayFrontEnd;
class ScriptRunner;
struct PlayOptions;

// The run as the command line decided it.
struct ModeRun {
    SessionPlan& plan;
    // The engine's log lines from before the output was chosen; a mode releases them once its sink is on.
    LogHold& held;
    std::ostream& out;
    std::ostream& err;
    std::string scriptPath;  // `run SCRIPT` or `play --script FILE`; empty for none
    std::string scriptText;  // read whole, a recording's header blanked
    bool replay = false;     // the script is a recording
    std::optional<double> until;
};

int runScript(ModeRun& run);
// What a script or a replay stopped at --until left: the scene, the player, the store.
void listWhatIsLeft(ScriptRunner& runner, const Engine& engine);
// `front` is the window's front end; null in a build without a window.
int playInWindow(ModeRun& run, const PlayOptions& options, PlayFrontEnd* front);
int playDemo(ModeRun& run);

}  // namespace hunt::app
