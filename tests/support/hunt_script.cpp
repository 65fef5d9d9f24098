/*
 * Saves a script to a file and runs the hunt binary on it.
 */
#include "support/hunt_script.h"

#include <fstream>

namespace hunt::test {

HuntRun runHuntScript(const std::filesystem::path& dataDir, const std::string& options,
                      const std::string& script) {
    const auto path = dataDir / "script.hunt";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the binary reads it.
    std::ofstream(path) << script;
    return runHunt("--data-dir '" + dataDir.string() + "' " + options + " run '" + path.string() + "' 2>&1");
}

}  // namespace hunt::test
