// The command line's edges: the help lists every mode's options, and every bad value is refused in one
// voice, the game's own, whichever option it was given to.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/hunt_process.h"

namespace hunt {
namespace {

TEST(HuntCommandLine, HelpListsTheWindowsOptionsToo) {
    const test::HuntRun help = test::runHunt("--help 2>&1");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--autopilot", "--script FILE", "--frames N", "--report-fps", "--width W",
                               "--height H", "--fullscreen", "SCRIPT"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
}

TEST(HuntCommandLine, EveryBadValueIsSaidInTheGamesOwnVoice) {
    struct Case {
        const char* args;
        const char* said;
    };
    const Case cases[] = {
        {"play --width 0", "hunt: --width: expected a whole number from 1 to 16384, got '0'"},
        {"play --height 16385", "hunt: --height: expected a whole number from 1 to 16384, got '16385'"},
        {"play --width 1e3", "hunt: --width: expected a whole number from 1 to 16384, got '1e3'"},
        {"play --frames -1", "hunt: --frames: expected a whole number from 0 to 2147483647, got '-1'"},
        {"play --frames", "hunt: --frames: expected a value (N), got none"},
        {"--seed x", "hunt: --seed: expected a whole number from 0 to 4294967295, got 'x'"},
        {"--device-ram 0", "hunt: --device-ram: expected a whole number from 1 to 1048576, got '0'"},
        {"--bogus", "hunt: '--bogus': not an option or argument hunt takes"},
        {"play --bogus", "hunt: '--bogus': not an option or argument hunt takes"},
        {"run", "hunt: SCRIPT: expected one, got none"},
        {"--fresh --data-dir /nowhere", "hunt: --data-dir: not with --fresh"},
        {"play --autopilot --script x.hunt", "hunt: --autopilot: not with --script"},
    };
    for (const Case& c : cases) {
        // Refused before anything starts: no window is opened, no data directory touched.
        const test::HuntRun run = test::runHunt(std::string(c.args) + " 2>&1");
        EXPECT_EQ(run.code, 2) << c.args;
        EXPECT_EQ(run.out, std::string(c.said) + " (hunt --help lists the options)\n") << c.args;
    }
}

}  // namespace
}  // namespace hunt

namespace hunt {
namespace {

// A shell line of the test's own words and paths, its output and exit code.
test::HuntRun shell(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    test::HuntRun r{-1, {}};
    std::array<char, 4096> buf{};
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Where the desktop build loads the window as a module beside the program: the program alone (no module, as
// on a machine without SDL or OpenGL) still plays the demo and runs scripts, and `hunt play` says in one line
// that it has no window.
TEST(HuntCommandLine, WithoutTheWindowModuleTheHeadlessModesRunAndPlaySaysSoInOneLine) {
    const std::filesystem::path binary = HUNT_BINARY;
    if (!std::filesystem::exists(binary.parent_path() / "hunt-window.so"))
        GTEST_SKIP() << "this build links the window into hunt";
    // A hard link in the build tree: the program finds its module beside its own path, and the copy has none.
    const std::filesystem::path alone = binary.parent_path() / ("alone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(alone);
    std::filesystem::create_hard_link(binary, alone / "hunt");
    const std::string hunt = "'" + (alone / "hunt").string() + "'";
    const test::HuntRun demo = shell(hunt + " --fresh demo 2>/dev/null");
    const test::HuntRun play = shell(hunt + " --fresh play --frames 1 2>&1");
    std::filesystem::remove_all(alone);
    EXPECT_EQ(demo.code, 0);
    EXPECT_NE(demo.out.find("demo over: cash"), std::string::npos) << demo.out;
    EXPECT_EQ(play.code, 1);
    EXPECT_EQ(play.out.rfind("hunt: cannot load the window (", 0), 0u) << play.out;
    EXPECT_EQ(std::count(play.out.begin(), play.out.end(), '\n'), 1) << play.out;
}

}  // namespace
}  // namespace hunt
