#pragma once
// Runs the built hunt binary as a user would, for the end-to-end tests.

#include <optional>
#include <string>

namespace hunt::test {

// Sets an environment variable for the life of the object and puts back what was there, so a test that
// points the user's folders somewhere else leaves no trace on the tests that run after it in one process.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

struct HuntRun {
    int code;  // the exit code, or -1 when the process did not exit normally
    std::string out;
};

// `commandTail` follows the binary's path on a shell line, redirections included ("run X 2>&1"). It is built
// by the tests from their own paths and words, never from outside input; paths in it are quoted.
HuntRun runHunt(const std::string& commandTail);
// The same, run from the directory `workingDir`, as a user in that directory would.
HuntRun runHuntIn(const std::string& workingDir, const std::string& commandTail);
// The same, behind `wrapper` on the shell line (one that runs it as another user, say), built as above.
HuntRun runHuntWrapped(const std::string& wrapper, const std::string& commandTail);

}  // namespace hunt::test
