// A session played in the window, recorded and replayed: headless with `hunt run`, and in the window again,
// with the same log and the same store byte for byte; and a replay stopped at --until, whose scene the window
// then shows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/recorded_session.h"
#include "window/play_fixture.h"

namespace hunt::test {
namespace {

namespace fs = std::filesystem;

// Through the window's own mouse and keys: the privacy panel, the menu's music slider dragged, the Meadow,
// Return for the briefing, Escape for the pause and the look sensitivity dragged on its settings, the window
// left and come back to; then the Meadow won.
const std::string kWindowSession =
    std::string(
        "frames 2\nclick PrivacyAcceptButton\nwait 6.5\n"
        "click SettingsButton\nframes 2\ndrag MusicSlider 0.25\nclick SettingsOkButton\n"
        "click Mode1Level1Button\nwait 9\nkey Return\nframes 30\n"
        "key Escape\nframes 5\nclick PauseSettingsButton\nframes 2\n"
        "drag SensitivitySlider 0.6\nclick PauseSettingsCloseButton\nframes 2\n"
        "click PauseResumeButton\nframes 5\n"
        "window focus-lost\nframes 30\nwindow focus-gained\nframes 40\n") +
    kHuntTheMeadow;

class RecordWindow : public PlayWindow {
  protected:
    // `hunt run` of a file, in the data directory `data` of the test's directory.
    HuntRun runHeadless(const fs::path& script, const std::string& data, const std::string& options = "") {
        return runHunt("--data-dir '" + file(data).string() + "' " + options + " run '" + script.string() +
                       "' 2>&1");
    }
    std::string store(const std::string& data) const { return fileBytes(file(data) / "prefs.json"); }
};

TEST_F(RecordWindow, AWindowSessionReplaysHeadlessAndInTheWindowWithTheSameLogAndStore) {
    const HuntRun played = play(kWindowSession, "--record '" + file("session.hunt").string() + "'");
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string recording = fileBytes(file("session.hunt"));
    // The window's clicks, drags and keys went in as the UI's presses and drags, its focus as the trips.
    for (const char* line : {"\npress PrivacyAcceptButton\n", "\nslide MusicSlider ",
                             "\npress BriefingOkButton\n", "\npress PauseButton\n",
                             "\nslide SensitivitySlider ", "\nbackground\n", "\nforeground\n", " fire"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(recording.find(line), std::string::npos);
    }
    EXPECT_NE(store("data").find("\"TotalCash\": {\"int\": 500}"), std::string::npos) << store("data");

    const HuntRun headless = runHeadless(file("session.hunt"), "headless");
    ASSERT_EQ(headless.code, 0) << headless.out;
    EXPECT_EQ(logLines(headless.out), logLines(played.out));
    EXPECT_EQ(store("headless"), store("data"));

    // Shown again in the window: the window's own comings and goings stay out of it.
    fs::rename(file("data"), file("played"));
    const HuntRun shown = playFile(file("session.hunt"));
    ASSERT_EQ(shown.code, 0) << shown.out;
    EXPECT_EQ(logLines(shown.out), logLines(played.out));
    EXPECT_EQ(store("data"), store("played"));

    // Stopped at --until: the scene as it was then, shown to look round in for the frames --frames leaves.
    fs::remove_all(file("data"));
    const HuntRun early = playFile(file("session.hunt"), "--until 18 --frames 1150");
    ASSERT_EQ(early.code, 0) << early.out;
    EXPECT_NE(early.out.find("18.000 until stopped at 18.000 s\n"), std::string::npos) << early.out;
    EXPECT_NE(early.out.find("18.000 until the window shows the scene as it was"), std::string::npos);
    const HuntRun headlessEarly = runHeadless(file("session.hunt"), "headless-early", "--until 18");
    ASSERT_EQ(headlessEarly.code, 0) << headlessEarly.out;
    EXPECT_EQ(logLines(early.out), logLines(headlessEarly.out));
    EXPECT_EQ(store("data"), store("headless-early"));
}

}  // namespace
}  // namespace hunt::test
