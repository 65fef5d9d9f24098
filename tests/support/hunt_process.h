#pragma once
// Runs the built hunt binary as a user would, for the end-to-end tests.

#include <string>

namespace hunt::test {

struct HuntRun {
    int code;  // the exit code, or -1 when the process did not exit normally
    std::string out;
};

// `commandTail` follows the binary's path on a shell line, redirections included ("run X 2>&1"). It is built
// by the tests from their own paths and words, never from outside input; paths in it are quoted.
HuntRun runHunt(const std::string& commandTail);
// The same, run from the directory `workingDir`, as a user in that directory would.
HuntRun runHuntIn(const std::string& workingDir, const std::string& commandTail);

}  // namespace hunt::test
