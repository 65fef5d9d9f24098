// A session recorded with --record and replayed with `hunt run`, through the hunt command and the real
// content: the same log lines and the same store, byte for byte; the demo as a replayable file; a replay
// stopped early at --until; and what a replay refuses before anything plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/hunt_process.h"
#include "support/recorded_session.h"
#include "support/world.h"

namespace hunt::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

class Recording : public ::testing::Test {
  protected:
    TempDir dir;
    fs::path file(const std::string& name) const { return dir.path() / name; }

    // `hunt [options] run SCRIPT` in the data directory `data` of the test's directory (none: the replay's
    // own fresh one); standard error joins the output.
    HuntRun run(const std::string& options, const fs::path& script, const std::string& data = "") {
        const std::string dataDir = data.empty() ? "" : "--data-dir " + quoted(file(data)) + " ";
        return runHunt(dataDir + options + " run " + quoted(script) + " 2>&1");
    }
    HuntRun runText(const std::string& options, const std::string& script, const std::string& data = "") {
        write(file("script.hunt"), script);
        return run(options, file("script.hunt"), data);
    }
};

// From a first launch into the Meadow with the music turned down, the privacy panel accepted and the
// briefing read; a pause with the look sensitivity changed on its settings panel; a trip to the background
// (where the game stands still, so the frames after the return give the deer their time).
constexpr const char* kToTheMeadow =
    "frames 2\npress PrivacyAcceptButton\nwait 6.5\n"
    "press SettingsButton\nslide MusicSlider 0.3\npress SettingsOkButton\n"
    "press Mode1Level1Button\nwait 9\npress BriefingOkButton\nframes 30\n"
    "press PauseButton\nframes 2\npress PauseSettingsButton\nslide SensitivitySlider 0.6\n"
    "press PauseSettingsCloseButton\npress PauseResumeButton\nframes 5\n"
    "background\nframes 30\nforeground\nframes 40\n";

TEST_F(Recording, AScriptedSessionReplaysWithTheSameLogAndStoreAndRecordsAgainTheSame) {
    struct Case {
        const char* name;
        const char* options;
        std::string script;
    };
    const Case cases[] = {
        // the fixed step: the Meadow won through the aim and the trigger, a cheat and listings on the way
        {"at the fixed step", "", std::string(kToTheMeadow) + kHuntTheMeadow + "hp 90\ncreatures\nui\n"},
        // the wall clock's pace: every frame's duration goes into the recording
        {"at the wall clock's pace", "--realtime",
         "frames 2\npress PrivacyAcceptButton\nwait 1.5\npress LoadingContinueButton\nwait 1\nui\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file("played"));
        fs::remove_all(file("replayed"));
        const HuntRun played =
            runText(std::string(c.options) + " --record " + quoted(file("session.hunt")), c.script, "played");
        ASSERT_EQ(played.code, 0) << played.out;
        const std::string recording = fileBytes(file("session.hunt"));
        EXPECT_EQ(recording.find("recording hunt "), recording.find('\n') + 1) << recording;
        // At the wall clock's pace every frame says how long it lasted, and only then.
        const bool timed = std::string(c.options) == "--realtime";
        EXPECT_EQ(std::regex_search(recording, std::regex("\nf [0-9]+")), timed) << recording.substr(0, 2000);
        EXPECT_EQ(recording.find("\nrealtime\n") != std::string::npos, timed);

        const HuntRun replayed =
            run("--record " + quoted(file("again.hunt")), file("session.hunt"), "replayed");
        ASSERT_EQ(replayed.code, 0) << replayed.out;
        EXPECT_EQ(logLines(replayed.out), logLines(played.out));
        EXPECT_EQ(fileBytes(file("replayed") / "prefs.json"), fileBytes(file("played") / "prefs.json"));
        // The script's listings are kept as they were written, and play again at their moment.
        EXPECT_EQ(replayed.out, played.out);
        // The replay's own recording is the recording: the same input at the same frames.
        EXPECT_EQ(fileBytes(file("again.hunt")), recording);
        // At the fixed step the Meadow was won, and the store says so.
        EXPECT_EQ(fileBytes(file("played") / "prefs.json").find("\"TotalCash\": {\"int\": 500}") !=
                      std::string::npos,
                  !timed);
    }
}

// The outside pages the command line names are the ones the splash screen and the menu open, and a
// recording carries them into its replay, where the command line names none.
TEST_F(Recording, TheCommandLinesPagesReachTheMenusAndTheReplay) {
    const std::string pages =
        "--privacy-url https://p.example/pp --store-url 'https://s.example/d?hl=en' "
        "--developer-url https://d.example/dev ";
    const HuntRun played =
        runText(pages + "--record " + quoted(file("pages.hunt")),
                "frames 1\npress PrivacyPolicyButton\nwait 6\npress PrivacyAcceptButton\nwait 1\n"
                "press LoadingContinueButton\nframes 3\n"
                "press PrivacyPolicyButton\npress RateUsButton\npress MoreGamesButton\n",
                "played");
    ASSERT_EQ(played.code, 0) << played.out;
    std::vector<std::string> opened;
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);) {
        if (const auto at = line.find("Open address: "); at != std::string::npos)
            opened.push_back(line.substr(at));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "Open address: https://p.example/pp", "Open address: https://p.example/pp",
                          "Open address: https://s.example/d?hl=en&id=com.huntgame.hunt",
                          "Open address: https://d.example/dev"}));
    const HuntRun replayed = run("", file("pages.hunt"), "replayed");
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(logLines(replayed.out), logLines(played.out));
}

// A second session, from what the first saved (progress, settings, the consent decision), replays from the
// same start in a directory of its own: the recording carries what the data directory held.
TEST_F(Recording, ASessionFromSavedProgressReplaysFromTheSameProgress) {
    const std::string first = std::string(kToTheMeadow) + kHuntTheMeadow;
    ASSERT_EQ(runText("--consent required", first, "data").code, 0);
    const std::string second = "wait 2\npress LoadingContinueButton\nwait 3.5\nui\nstore\n";
    const HuntRun played =
        runText("--consent required --record " + quoted(file("second.hunt")), second, "data");
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string recording = fileBytes(file("second.hunt"));
    EXPECT_NE(recording.find("\nconsent required\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nstored-consent Obtained\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\"TotalCash\": {\"int\": 500}"), std::string::npos) << recording;

    const HuntRun replayed = run("", file("second.hunt"), "replayed");
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(logLines(replayed.out), logLines(played.out));
    EXPECT_EQ(fileBytes(file("replayed") / "prefs.json"), fileBytes(file("data") / "prefs.json"));
    EXPECT_EQ(fileBytes(file("replayed") / "consent.json"), fileBytes(file("data") / "consent.json"));
    // Without a directory of its own the replay plays in a fresh one and leaves nothing behind.
    const HuntRun fresh = run("", file("second.hunt"));
    ASSERT_EQ(fresh.code, 0) << fresh.out;
    EXPECT_EQ(logLines(fresh.out), logLines(played.out));
}

TEST_F(Recording, TheDemoRecordsAsAReplayableFile) {
    // With HUNT_LOG=1 the demo prints its whole log on standard error, unstamped, under the timeline.
    const HuntRun demo = runHuntWrapped(
        "env HUNT_LOG=1", "--data-dir " + quoted(file("played")) + " --record " + quoted(file("demo.hunt")) +
                              " demo 2>" + quoted(file("demo-log.txt")) + " >/dev/null");
    ASSERT_EQ(demo.code, 0);
    const HuntRun replayed = run("", file("demo.hunt"), "replayed");
    ASSERT_EQ(replayed.code, 0) << replayed.out.substr(0, 2000);
    EXPECT_EQ(unstamped(replayed.out), fileBytes(file("demo-log.txt")));
    EXPECT_EQ(fileBytes(file("replayed") / "prefs.json"), fileBytes(file("played") / "prefs.json"));
    // The whole road: both modes won and out through the exit.
    EXPECT_NE(replayed.out.find("Level won! Reward: 500 cash."), std::string::npos);
    EXPECT_NE(fileBytes(file("demo.hunt")).find("\npress ExitYesButton\n"), std::string::npos);
}

TEST_F(Recording, UntilStopsTheReplayThereAndListsTheSceneAsItWas) {
    const HuntRun played = runText("--record " + quoted(file("session.hunt")),
                                   std::string(kToTheMeadow) + kHuntTheMeadow, "played");
    ASSERT_EQ(played.code, 0) << played.out;
    const HuntRun full = run("", file("session.hunt"));
    const HuntRun early = run("--until 18.5", file("session.hunt"), "early");
    ASSERT_EQ(early.code, 0) << early.out;
    // The log up to that moment, and nothing after it.
    const std::string log = logLines(early.out);
    EXPECT_EQ(logLines(full.out).substr(0, log.size()), log);
    EXPECT_EQ(log.find("Level won"), std::string::npos);
    EXPECT_NE(early.out.find("18.500 until stopped at 18.500 s\n"), std::string::npos) << early.out;
    for (const char* listed : {"18.500 ui panel HUD", "18.500 creature Deer ", "18.500 body at ",
                               "18.500 camera first person", "18.500 store key \"Privacy\" int 1"}) {
        SCOPED_TRACE(listed);
        EXPECT_NE(early.out.find(listed), std::string::npos);
    }
    // The store as it was then: the settings saved, the win not yet.
    const std::string store = fileBytes(file("early") / "prefs.json");
    EXPECT_NE(store.find("\"musicVolume\""), std::string::npos) << store;
    EXPECT_EQ(store.find("TotalCash"), std::string::npos) << store;
}

TEST_F(Recording, AReplayRefusesAnotherVersionBadLinesAndGameOptionsBeforeAnythingPlays) {
    ASSERT_EQ(runText("--record " + quoted(file("session.hunt")),
                      "frames 2\npress PrivacyAcceptButton\nframes 3\n", "played")
                  .code,
              0);
    const std::string recording = fileBytes(file("session.hunt"));
    const std::string versionLine = recording.substr(recording.find("recording hunt "));
    const std::string version = versionLine.substr(15, versionLine.find('\n') - 15);
    struct Case {
        const char* name;
        std::string text;
        std::string options;
        std::string message;
    };
    std::string older = recording;
    older.replace(older.find(version), version.size(), "0.0.1");
    const std::string header = recording.substr(0, recording.find("\nf\n") + 1);
    const int firstInput = static_cast<int>(std::count(header.begin(), header.end(), '\n')) + 1;
    const std::string at = ":" + std::to_string(firstInput) + ": ";
    const Case cases[] = {
        {"another version", older, "",
         ":2: this recording was made by Hunt 0.0.1, and this is Hunt " + version +
             ", which replays only its own recordings"},
        {"a stick past its end", header + "f m 1.5 0\n", "",
         at + "'f': 'm' needs numbers from -1 to 1, got '1.5'"},
        {"a number that is none", header + "f l 12 x\n", "", at + "'f': 'l' needs numbers"},
        {"an input of no name", header + "f +fly\n", "", at + "'f': no control to hold named 'fly'"},
        {"a press twice", header + "i fire fire\n", "", at + "'i': 'fire' is given twice"},
        {"a duration in a recording at the fixed step", header + "f 16666667\n", "",
         at + "'f': a frame's duration belongs only in a recording made at the wall clock's pace"},
        {"a frame without its duration at the wall clock's pace",
         header.substr(0, header.find("seed")) + "realtime\n" + header.substr(header.find("seed")) + "f\n",
         "",
         ":" + std::to_string(firstInput + 1) +
             ": 'f': a frame of a recording at the wall clock's pace starts with its duration"},
        {"a header's word after the input", header + "f\nseed 2\n", "",
         ":" + std::to_string(firstInput + 1) + ": 'seed' belongs in a recording's header"},
        {"a header line of no sense", "recording hunt " + version + "\ndevice-ram 0\nf\n", "",
         ":2: 'device-ram': expected a whole number from 1 to 1048576, got '0'"},
        {"a game option beside it", recording, "--seed 7",
         "is a recording, whose header sets the game's options; replay it without --seed"},
        {"a directory holding a store", recording, "--data-dir " + quoted(file("played")),
         "it holds prefs.json already, which replaying a recording would replace"},
    };
    const std::string before = fileBytes(file("played") / "prefs.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(file("bad.hunt"), c.text);
        fs::remove_all(file("fresh"));
        const std::string where = c.options.find("--data-dir") != std::string::npos ? "" : "fresh";
        const HuntRun r = run(c.options, file("bad.hunt"), where);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // Nothing played: no log line, no store.
        EXPECT_EQ(logLines(r.out), "") << r.out;
        EXPECT_FALSE(fs::exists(file("fresh") / "prefs.json"));
    }
    EXPECT_EQ(fileBytes(file("played") / "prefs.json"), before);
}

TEST_F(Recording, WhatNoRecordingCanHoldIsRefused) {
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"--ad-events-thread", "--record: the ads SDK's events off the main thread (--ad-events-thread)"},
        {"--open-urls", "--record: pages opened in the browser (--open-urls)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const HuntRun r =
            runText(std::string(c.options) + " --record " + quoted(file("x.hunt")), "frames 2\n", "data");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(file("x.hunt")));
    }
    const HuntRun demo = runHunt("--until 3 demo 2>&1");
    EXPECT_EQ(demo.code, 2);
    EXPECT_NE(demo.out.find("hunt: --until: stops a script or a replay"), std::string::npos) << demo.out;
}

}  // namespace
}  // namespace hunt::test
