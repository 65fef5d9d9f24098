#pragma once
// The hunt command line: `hunt [demo]`, `hunt run SCRIPT`, `hunt play`, with --data-dir, --seed and
// --realtime.

#include <ostream>

namespace hunt::app {

class PlayFrontEnd;

// Returns the process exit code: 0 on success, 1 on a usage or start-up error, 2 when a script fails.
// `play` is the desktop window's front end; without one, `hunt play` says the build has no window.
int runCli(int argc, char** argv, std::ostream& out, std::ostream& err, PlayFrontEnd* play = nullptr);

}  // namespace hunt::app
