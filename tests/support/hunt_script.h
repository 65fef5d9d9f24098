#pragma once
// Runs a script through the built hunt binary, as a user would: the script is written into the data
// directory and run there, with standard error joined to the output.

#include <filesystem>
#include <string>

#include "support/hunt_process.h"

namespace hunt::test {

// `options` come before `run` on the command line; they are the tests' own words, never outside input.
HuntRun runHuntScript(const std::filesystem::path& dataDir, const std::string& options,
                      const std::string& script);

}  // namespace hunt::test
