// A recording is a file anyone may attach to a bug report: its replay in the window plays the recorded
// session alone, and one that asks for anything else (a file written, the window driven) is refused whole
// before anything plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/recorded_session.h"
#include "window/play_fixture.h"

namespace hunt::test {
namespace {

using HostileRecording = PlayWindow;

TEST_F(HostileRecording, ARecordingThatWritesAFileOrDrivesTheWindowIsRefusedBeforeAnythingPlays) {
    const std::string victim = file("victim.txt").string();
    const std::string version = runHunt("--version").out;  // "hunt 0.1.0\n"
    const std::string header = "recording " + version + "seed 1\nf\n";
    struct Case {
        std::string line;
        const char* says;
    };
    const Case cases[] = {
        {"screenshot " + victim, "'screenshot' writes a file"},
        {"click PrivacyAcceptButton", "'click' drives the window as the player's hands would"},
        {"key Escape", "'key' drives the window"},
        {"window close", "'window' drives the window"},
        {"resize 100 100", "'resize' drives the window"},
        {"drag MusicSlider 0.5", "'drag' drives the window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(victim) << "the user's own words\n";
        const HuntRun run = play(header + c.line + "\nf\n");
        EXPECT_EQ(run.code, 2) << run.out;
        EXPECT_NE(run.out.find(":4: " + std::string(c.says)), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("a replay never does; this recording is refused whole"), std::string::npos)
            << run.out;
        EXPECT_EQ(fileBytes(victim), "the user's own words\n");
    }
    // The same line in a script of the user's own is the user's to ask for.
    const HuntRun own = play("frames 2\nscreenshot " + victim + "\n");
    ASSERT_EQ(own.code, 0) << own.out;
    EXPECT_EQ(fileBytes(victim).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace hunt::test
