#pragma once
// Runs the built hunt binary as a user would, for the end-to-end tests.

#include <string>

namespace hunt::test {

struct HuntRun {
    int code;  // the exit code, or -1 when the process did not exit normally
    std::string out;
};

// `commandTail` follows the binary's path on a shell line, redirections included ("run X 2>&1"), and
// `commandHead` comes before it (a wrapper that runs it as another user, say). Both are built by the tests
// from their own paths and words, never from outside input; paths in them are quoted.
HuntRun runHunt(const std::string& commandTail, const std::string& commandHead = "");

}  // namespace hunt::test
