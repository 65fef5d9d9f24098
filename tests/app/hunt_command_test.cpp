// The hunt command as a user runs it: the demo's timeline, scripted runs and their errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/engine/prefs_store.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt {
namespace {

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

// Standard error goes to a file of the scratch directory, so tests can read the two streams apart.
Result hunt(const std::string& args, const test::TempDir& scratch) {
    // Each call with the same scratch directory overwrites this file, so its text is read into the
    // Result before returning.
    const auto errFile = scratch.path() / "stderr.txt";
    // The redirection goes after the arguments, so standard error lands in the file and run.out
    // holds standard output alone.
    const test::HuntRun run = test::runHunt(args + " 2>'" + errFile.string() + "'");
    std::ifstream e(errFile);
    return {run.code, run.out, std::string(std::istreambuf_iterator<char>(e), {})};
}

// From a first launch to the first level of mode 1, play started.
constexpr const char* kIntoFirstLevel =
    "frames 1\n"
    "press PrivacyAcceptButton\n"
    "wait 6.1\n"
    "press Mode1Level1Button\n"
    "wait 3.1\n"
    "wait 3\n"
    "press BriefingOkButton\n";

// Returns the path already in single quotes, ready to be put into a shell command. It is not
// usable as a file path: a test that needs the plain one builds it again from the directory and
// name.
std::string writeScript(const test::TempDir& dir, const std::string& name, const std::string& text) {
    const auto path = dir.path() / name;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // a command reads it.
    std::ofstream(path) << text;
    return "'" + path.string() + "'";
}

TEST(HuntCommand, ScriptPrintsEveryLogLineStampedWithRealTime) {
    test::TempDir dir;
    const std::string script = writeScript(dir, "win.hunt",
                                           std::string(kIntoFirstLevel) +
                                               "# win the first level\n"
                                               "creatures\n"
                                               "kill Deer 1\n"
                                               "kill Deer 2\n"
                                               "kill Deer 3\n"
                                               "wait 2.5\n"
                                               "ui\n");
    const Result r = hunt("run " + script + " --data-dir '" + dir.path().string() + "'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find(" creature Deer 1 60\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" info Before Hit3\n"), std::string::npos) << r.out;
    std::istringstream lines(r.out);
    // regex_match must cover the whole line: a stamp with three decimals, one space, a known kind,
    // one space, then anything. Indented listings such as "ui     text CashTotal" pass because the
    // last part takes the extra spaces.
    const std::regex stamped(R"(^\d+\.\d{3} (info|warning|error|ui|creature) .*)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    EXPECT_NE(r.out.find(" info level0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ui panel WinPanel\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ui     text CashTotal \"500\"\n"), std::string::npos)
        << r.out;  // on the win panel
    // Opened only after the command has ended, so it reads what the run left on disk. The
    // directory began without a store, so the total is this one win's 500.
    PrefsStore store(dir.path() / "prefs.json");
    EXPECT_EQ(store.getInt("TotalCash"), 500);
}

TEST(HuntCommand, BadScriptLineStopsTheRunNamingTheLineAndKeepsTheStore) {
    struct Case {
        const char* name;
        const char* badLine;
        const char* message;
    };
    // The messages are looked for as parts of standard error, so a case may give just the telling
    // words, as the last one does.
    const Case cases[] = {
        {"unknown command", "dance wildly", "unknown command 'dance'"},
        {"missing button", "press NoSuchButton", "no active button named 'NoSuchButton'"},
        {"missing creature", "kill Unicorn", "no live creature named 'Unicorn'"},
        {"malformed number", "wait 2x", "needs a number, got '2x'"},
        {"negative count", "frames -3", "'frames' needs a whole number from 0 to 216000, got '-3'"},
        {"fractional count", "frames 1.5", "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        {
            // The inner scope ends this store's life before the command opens the same file, and
            // the asserted flush makes sure that the 2500 is there to be kept.
            PrefsStore saved(dir.path() / "prefs.json");
            saved.setInt("TotalCash", 2500);
            ASSERT_TRUE(saved.flush());
        }
        const std::string script =
            writeScript(dir, "bad.hunt", std::string("frames 2\nframes 1\n") + c.badLine + "\nframes 1\n");
        const Result r = hunt("run " + script + " --data-dir '" + dir.path().string() + "'", dir);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find("bad.hunt:3: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A new store object reads the file again; the value must be the one saved before the run.
        PrefsStore after(dir.path() / "prefs.json");
        EXPECT_EQ(after.getInt("TotalCash"), 2500);
    }
}

TEST(HuntCommand, PlayerDeathThroughTheScriptFailsTheLevel) {
    test::TempDir dir;
    const std::string script =
        writeScript(dir, "die.hunt", std::string(kIntoFirstLevel) + "hp 0\nwait 2.5\nui\n");
    const Result r = hunt("run " + script + " --data-dir '" + dir.path().string() + "'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" info playerdeath\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ui panel LevelFailedPanel\n"), std::string::npos) << r.out;
    // With the failed panel up, the listing must no longer show the HUD panel.
    EXPECT_EQ(r.out.find(" ui panel HUD\n"), std::string::npos) << r.out;
}

TEST(HuntCommand, VersionAndHelpSayWhatAUserNeeds) {
    test::TempDir dir;
    const Result version = hunt("--version", dir);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("hunt \\d+\\.\\d+\\.\\d+\n"))) << version.out;
    const Result help = hunt("--help", dir);
    EXPECT_EQ(help.exitCode, 0);
    // Each phrase must stand unbroken in the help text: a line wrap inside one of them would fail
    // the search even though the words are there.
    for (const char* words : {"--version", "--fresh", "Exit codes: 0", "1 the run failed", "2 a usage",
                              "HUNT_LOG", "docs/script-commands.md lists every command a script may use"}) {
        EXPECT_NE(help.out.find(words), std::string::npos) << words;
    }
}

TEST(HuntCommand, ALineThatFailsWhenItRunsStopsTheScriptWithTheUsageCode) {
    test::TempDir dir;
    const std::string script = writeScript(dir, "stop.hunt", "frames 1\npress NoSuchButton\nframes 1\n");
    const Result r = hunt("run " + script + " --data-dir '" + dir.path().string() + "'", dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "hunt: " + (dir.path() / "stop.hunt").string() + ":2: no active button named 'NoSuchButton'\n");
}

// --fresh: the examples start from a first launch however often they run, and leave nothing behind.
TEST(HuntCommand, FreshRunsStartAsAFirstLaunchEveryTime) {
    test::TempDir dir;
    // The script and stderr.txt are written to the scratch directory itself. Separate
    // subdirectories for temporary files and user data let the checks below demand that both end
    // up empty.
    const auto tmp = dir.path() / "tmp";
    const auto home = dir.path() / "home";
    std::filesystem::create_directories(tmp);
    std::filesystem::create_directories(home);
    // Set before the first run, because a child process takes its environment from this one when
    // it starts.
    const test::ScopedEnv tmpEnv("TMPDIR", tmp.string());
    const test::ScopedEnv homeEnv("XDG_DATA_HOME", home.string());
    const std::string script =
        writeScript(dir, "win.hunt",
                    std::string(kIntoFirstLevel) + "kill Deer 1\nkill Deer 2\nkill Deer 3\nwait 2.5\nui\n");
    const Result first = hunt("--fresh run " + script, dir);
    const Result second = hunt("--fresh run " + script, dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(first.out.find(" ui     text CashTotal \"500\"\n"), std::string::npos) << first.out;
    // The outputs must match to the last stamp. Progress carried over from the first run would
    // show here, for instance as a CashTotal other than 500 in the second.
    EXPECT_EQ(first.out, second.out);
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    EXPECT_TRUE(std::filesystem::is_empty(home));
    const Result demo = hunt("--fresh demo", dir);
    EXPECT_EQ(demo.exitCode, 0);
    EXPECT_NE(demo.out.find("splash: privacy panel up (first run)"), std::string::npos);
}

// The store reads its file before any output is attached; what it has to say still reaches the user.
TEST(HuntCommand, WarningsFromTheStartReachTheScriptOutputAndTheDemosErrorStream) {
    test::TempDir dir;
    const std::string dataDir = " --data-dir '" + dir.path().string() + "'";
    const std::string script = writeScript(dir, "one.hunt", "frames 1\n");
    // Text that is not JSON: the command must warn about it and still run to exit code 0.
    std::ofstream(dir.path() / "prefs.json") << "not a store";
    const Result run = hunt("run " + script + dataDir, dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the warning, ahead of any other line.
    EXPECT_EQ(run.out.rfind("0.000 warning PrefsStore: ", 0), 0u) << run.out;

    // Spoiled afresh, so that the demo meets a bad file whatever the script run left in its place.
    std::ofstream(dir.path() / "prefs.json") << "still not a store";
    const Result demo = hunt("demo" + dataDir, dir);
    EXPECT_EQ(demo.exitCode, 0) << demo.err;
    EXPECT_EQ(demo.err.rfind("warning PrefsStore: ", 0), 0u) << demo.err;
    EXPECT_EQ(demo.out.find("PrefsStore"), std::string::npos);
    // The newline in front finds an info line anywhere after the first, and the first is known to
    // be the warning.
    EXPECT_EQ(demo.err.find("\ninfo "), std::string::npos);  // the rest of the log only with HUNT_LOG=1
}

TEST(HuntCommand, ADemoThatDoesNotFinishTheRoadSaysSoAndFails) {
    test::TempDir dir;
    // A full-screen ad that never closes holds the autopilot until the safety stop.
    const Result r = hunt("--data-dir '" + dir.path().string() + "' --ad all:on-screen=1e6 demo", dir);
    // Code 1 stands for a run that failed, as against 2 for a usage error. The ad's 1e6 s far
    // outlasts the 900 s named in the message, so the ad cannot close before the demo gives up.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("demo failed: the road was not finished in 900 s\n"), std::string::npos) << r.out;
    // The timeline on standard output tells of the failure in its own words, while standard error
    // holds just this one line.
    EXPECT_EQ(r.err, "hunt: the demo did not finish the road\n");
}

}  // namespace
}  // namespace hunt
