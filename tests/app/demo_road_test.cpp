// The hunt command end to end: the demo's road through the menus and the example scripts, run as the user
// runs them, each with a fresh data directory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// The demo's timeline is standard output; its log stays out of the way.
HuntRun hunt(const std::string& args) {
    return runHunt(args + " 2>/dev/null");
}

std::string dataDir(const TempDir& dir) {
    return "--data-dir '" + dir.path().string() + "'";
}

TEST(DemoRoad, PrintsTheSameTimelineTwiceForASeed) {
    TempDir first, second;
    // A seed on which the autopilot's aim wavers off a prey a few times.
    const HuntRun a = hunt(dataDir(first) + " --seed 3 demo");
    const HuntRun b = hunt(dataDir(second) + " --seed 3 demo");
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_EQ(a.out, b.out);
    // The whole road: privacy, menu, both modes won, back in the menu with the levels unlocked, and out.
    for (const char* line :
         {"splash: privacy panel up (first run)", "press PrivacyAcceptButton", "press Mode1Level1Button",
          "briefing: \"", "press BriefingOkButton", "reward screen: \"Reward: 500 Cash\"",
          "every level of mode 1 won: back to the menu", "mode 1 levels: 1 open, 2 open, 3 open",
          "every level of mode 2 won", "press ExitYesButton", "mode 1 won: 1 2 3; mode 2 won: 1 2",
          "  wildlife: 3 sheep\n", "  wildlife: 1 lion, 1 elephant\n", "  wildlife: 1 reindeer\n",
          // every component of the content at work: the loading indicator's way to the menu, a locked
          // level's notice, the video bonus counted over three visits, the tip tapped away, the total that
          // follows the cash reward, the reindeer sent on by a hit
          "press LoadingContinueButton\n", "alert \"Level locked\": Win Meadow to open Pine Ridge.\n",
          "bonus: 0 of 3 videos watched\n", "bonus: 2 of 3 videos watched, cash ", "bonus: paid, cash ",
          "press HuntTipButton\n", "  the tip is gone\n", "press WinCashRewardButton\n",
          "  reward screen now: \"Total Cash: ", "hit Reindeer: it trots on to WayPoint 2, 200 hp left\n"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(a.out.find(line), std::string::npos);
    }
    // The autopilot hunts the prey of each level and leaves its wildlife alone.
    EXPECT_EQ(a.out.find("killed Lion"), std::string::npos);
    // It shoots through the weapon: a shot may miss, and it fires again until the prey falls.
    std::size_t misses = 0;
    for (auto at = a.out.find("  missed "); at != std::string::npos; at = a.out.find("  missed ", at + 1)) {
        ++misses;
        const std::string line = a.out.substr(at + 9, a.out.find('\n', at) - at - 9);
        const std::string prey = line.substr(0, line.find(':'));
        SCOPED_TRACE(line);
        EXPECT_NE(a.out.find("killed " + prey + ", counter", at), std::string::npos);
    }
    EXPECT_GT(misses, 0u);
}

TEST(DemoRoad, ASecondRunWithTheSameDataSkipsThePrivacyPanel) {
    TempDir dir;
    const HuntRun first = hunt(dataDir(dir) + " demo");
    ASSERT_EQ(first.code, 0);
    const auto over = first.out.find("demo over: cash ");
    ASSERT_NE(over, std::string::npos);
    const std::string cash = first.out.substr(over + 16, first.out.find(',', over) - over - 16);
    const HuntRun again = hunt(dataDir(dir) + " demo");
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.out.find("privacy panel up"), std::string::npos);
    EXPECT_NE(again.out.find("splash: privacy accepted before"), std::string::npos);
    EXPECT_NE(again.out.find("demo: cash " + cash + " at start"), std::string::npos) << cash;
    // The bonus was paid in the first run and every level is open: nothing to count, no padlock to tap.
    EXPECT_NE(again.out.find("bonus: paid before, nothing left to count"), std::string::npos);
    EXPECT_EQ(again.out.find("bonus: 0 of 3"), std::string::npos);
    EXPECT_EQ(again.out.find("alert \"Level locked\""), std::string::npos);
}

TEST(ExampleScripts, RunToTheirEndPressingEveryButtonByName) {
    for (const char* script : {"menus.hunt", "level.hunt", "view.hunt", "wildlife.hunt", "hunt.hunt"}) {
        SCOPED_TRACE(script);
        TempDir dir;
        const HuntRun r = hunt(dataDir(dir) + " run '" + HUNT_EXAMPLES_DIR + "/" + script + "'");
        EXPECT_EQ(r.code, 0);
        // No line logged at error level (ad status lines may quote an SDK error in their text).
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_NE(line.substr(line.find(' ') + 1, 6), "error ") << line;
        }
    }
}

TEST(ExampleScripts, TheHuntExampleWinsTheMeadowThroughTheRifle) {
    TempDir dir;
    const HuntRun r = hunt(dataDir(dir) + " run '" + HUNT_EXAMPLES_DIR + "/hunt.hunt'");
    ASSERT_EQ(r.code, 0);
    for (const char* line :
         {"hit Deer 1 (body) at (", "impact Rifle shot 2 on Ground at (", "hit Deer 2 (body) at (",
          "hit Deer 3 (body) at (", "weapon Rifle in hand, 5 of 5 loaded, 17 spare", "info After Hit0",
          "info Level won! Reward: 500 cash.", "ui panel WinPanel"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    }
    // Every deer took a single rifle shot: three kills, and the shot into the ground harmed none.
    std::size_t kills = 0;
    for (auto at = r.out.find("100 damage, killed"); at != std::string::npos;
         at = r.out.find("100 damage, killed", at + 1))
        ++kills;
    EXPECT_EQ(kills, 1u + 3u);  // the first listing after Deer 1, the last after all three
}

TEST(ExampleScripts, AScriptCanSlideAndABadSlideStopsTheRunBeforeItStarts) {
    TempDir dir;
    const auto script = dir.path() / "s.hunt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        std::fputs(
            "frames 1\npress PrivacyAcceptButton\nwait 6.1\npress SettingsButton\nframes 1\n"
            "slide MusicSlider 0.1\nmixer\nui\nslide MusicSlider loud\n",
            f);
        std::fclose(f);
    }
    const HuntRun bad = hunt(dataDir(dir) + " run '" + script.string() + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");  // refused at parse time: nothing ran
    std::filesystem::resize_file(
        script, std::filesystem::file_size(script) - std::string("slide MusicSlider loud\n").size());
    const HuntRun r = hunt(dataDir(dir) + " run '" + script.string() + "'");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("mixer music -20 dB"), std::string::npos);
    EXPECT_NE(r.out.find("ui   slider MusicSlider 0.1 (0 to 1)"), std::string::npos);  // in its panel
}

// Every `scripts/run ...` line of the README's examples, run as `hunt ...` from the repository twice over:
// each must work the second time as it did the first. The user's own data directory is a scratch one.
TEST(ExampleScripts, TheReadmesCommandsWorkWhenRunTwice) {
    const std::filesystem::path root = std::filesystem::path(HUNT_EXAMPLES_DIR).parent_path();
    std::ifstream readme(root / "README.md");
    ASSERT_TRUE(readme);
    TempDir home;
    const ScopedEnv homeEnv("XDG_DATA_HOME", home.path().string());
    std::vector<std::string> commands;
    bool inShell = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("```", 0) == 0) inShell = !inShell && line == "```sh";
        if (inShell && line.rfind("scripts/run", 0) == 0)
            commands.push_back(line.substr(std::string("scripts/run").size(), line.find('#') - 11));
    }
    ASSERT_GE(commands.size(), 5u);
    for (const std::string& args : commands) {
        SCOPED_TRACE(args);
        for (int time = 1; time <= 2; ++time) {
            const HuntRun r = runHuntIn(root.string(), args + " 2>&1");
            EXPECT_EQ(r.code, 0) << "run " << time << ":\n"
                                 << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
        }
    }
}

}  // namespace
}  // namespace hunt::test
