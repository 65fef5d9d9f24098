#include "support/hunt_process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace hunt::test {

HuntRun runHunt(const std::string& commandTail) {
    return runShell(std::string("'") + HUNT_BINARY + "' " + commandTail);
}

HuntRun runShell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    HuntRun r{-1, {}};
    std::array<char, 4096> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace hunt::test
