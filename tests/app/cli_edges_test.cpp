// The command line's edges: the help lists every mode's options, and every bad value is refused in one
// voice, the game's own, whichever option it was given to.
#include <gtest/gtest.h>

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
