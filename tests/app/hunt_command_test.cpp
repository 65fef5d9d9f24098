// The hunt command as a user runs it: the demo's timeline, scripted runs and their errors.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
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
    const auto errFile = scratch.path() / "stderr.txt";
    const test::HuntRun run = test::runHunt(args + " 2>'" + errFile.string() + "'");
    std::ifstream e(errFile);
    return {run.code, run.out, std::string(std::istreambuf_iterator<char>(e), {})};
}

// From a first launch to the first level of mode 1, play started.
constexpr const char* kIntoFirstLevel =
    "frames 1\n"
    "press PrivacyAcceptButton\n"
    "wait 5.1\n"
    "press Mode1Level1Button\n"
    "wait 3.1\n"
    "wait 3\n"
    "press BriefingOkButton\n";

std::string writeScript(const test::TempDir& dir, const std::string& name, const std::string& text) {
    const auto path = dir.path() / name;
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
    const std::regex stamped(R"(^\d+\.\d{3} (info|warning|error|ui|creature) .*)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    EXPECT_NE(r.out.find(" info level0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ui panel WinPanel\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ui text CashTotal \"500\"\n"), std::string::npos) << r.out;
    PrefsStore store(dir.path() / "prefs.json");
    EXPECT_EQ(store.getInt("TotalCash"), 500);
}

TEST(HuntCommand, BadScriptLineStopsTheRunNamingTheLineAndKeepsTheStore) {
    struct Case {
        const char* name;
        const char* badLine;
        const char* message;
    };
    const Case cases[] = {
        {"unknown command", "dance wildly", "unknown command 'dance'"},
        {"missing button", "press NoSuchButton", "no active button named 'NoSuchButton'"},
        {"missing creature", "kill Unicorn", "no live creature named 'Unicorn'"},
        {"malformed number", "wait 2x", "needs a number, got '2x'"},
        {"negative count", "frames -3", "at least 0"},
        {"fractional count", "frames 1.5", "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        {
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
    EXPECT_EQ(r.out.find(" ui panel HUD\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hunt
