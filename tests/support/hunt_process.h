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
// A whole shell line, for a test that must set the environment first; the same rules for what goes in it.
HuntRun runShell(const std::string& command);

}  // namespace hunt::test
