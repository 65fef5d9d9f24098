/*
 * Runs the hunt binary through a shell and collects its standard output and exit code; ScopedEnv
 * changes the environment that such a child process inherits.
 */
#include "support/hunt_process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace hunt::test {

namespace {

HuntRun runShell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    HuntRun r{-1, {}};
    std::array<char, 4096> buf{};
    // Reading to the end before pclose keeps the child from blocking on a full pipe.
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    // A child ended by a signal has no exit status, so it yields -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    // A variable that was unset is removed again, not left as an empty string.
    if (old_)
        ::setenv(name_.c_str(), old_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

HuntRun runHunt(const std::string& commandTail) {
    return runShell(std::string("'") + HUNT_BINARY + "' " + commandTail);
}

HuntRun runHuntIn(const std::string& workingDir, const std::string& commandTail) {
    return runShell("cd '" + workingDir + "' && '" + HUNT_BINARY + "' " + commandTail);
}

HuntRun runHuntWrapped(const std::string& wrapper, const std::string& commandTail) {
    return runShell(wrapper + " '" + HUNT_BINARY + "' " + commandTail);
}

}  // namespace hunt::test
