#pragma once
// The hunt command line: `hunt [demo]`, `hunt run SCRIPT`, with --data-dir, --seed and --realtime.

#include <ostream>

namespace hunt::app {

// Returns the process exit code: 0 on success, 1 on a usage or start-up error, 2 when a script fails.
int runCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace hunt::app
