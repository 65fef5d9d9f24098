// The hunt command with advertising: the demo's ad timeline and analytics file, the script commands and
// the option errors.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {
namespace {

using Result = HuntRun;

// Standard error joins the output, so SDK complaints show in a failure's message.
Result hunt(const std::string& args) {
    return runHunt(args + " 2>&1");
}

TEST(AdsCli, DemoShowsTheAdsAndWritesTheRevenueEvents) {
    TempDir dir;
    const auto events = dir.path() / "events.jsonl";
    const std::string args =
        "--data-dir " + dir.path().string() + " --seed 3 --analytics-out " + events.string() + " demo";
    const Result r = hunt(args);
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* line : {"ad: app-open ad shown", "ad: banner slot 2 (300x250, BottomLeft) shown",
                             "ad: banner slot 2 (300x250, BottomLeft) hidden", "ad: interstitial ad shown",
                             "ad: rewarded ad shown", "ad: rewarded ad watched to the end"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
    std::ifstream in(events);
    int revenue = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        if (j["name"].get<std::string>().rfind("adValue.CurrencyCode = ", 0) == 0) ++revenue;
    }
    EXPECT_GE(revenue, 4);

    // The same seed and options tell the same story.
    TempDir again;
    const Result r2 = hunt("--data-dir " + again.path().string() + " --seed 3 demo");
    EXPECT_EQ(r2.out, r.out.substr(0, r.out.rfind("analytics:")) + r2.out.substr(r2.out.rfind("analytics:")));
}

TEST(AdsCli, NoFillAnywhereMeansNoAdsAndTheRewardIsRefused) {
    TempDir dir;
    const Result r = hunt("--data-dir " + dir.path().string() + " --ad all:fill=0 demo");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("ad: app-open ad shown"), std::string::npos);
    EXPECT_EQ(r.out.find("interstitial ad shown"), std::string::npos);
    // The doubling's rewarded ad never comes, so the reward screen keeps the base reward.
    EXPECT_NE(r.out.find("reward screen now: \"Reward: 500 Cash\", cash 500\n"), std::string::npos) << r.out;
}

TEST(AdsCli, ScriptSendsTheGameToTheBackgroundAndBack) {
    TempDir dir;
    const auto script = dir.path() / "script.txt";
    // The app-open ad loads after the start-up window, so only the return to the foreground shows it.
    std::ofstream(script) << "wait 12\nbackground\nwait 1\nforeground\nwait 6\nads\nreward\nwait 1\n";
    const Result r =
        hunt("--data-dir " + dir.path().string() + " --ad app-open:latency=10 run " + script.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("App State changed to : Background"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Showing app open ad."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ads banner 2 none wanted no visible no"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ads rewarded 0 ready"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Rewarded ad full screen content opened."), std::string::npos) << r.out;
}

TEST(AdsCli, BadOptionsStopBeforeTheGameStarts) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {Case{"--ad rewarded:fill=2 demo", "fill must be a number from 0 to 1"},
                          Case{"--ad sideways:fill=1 demo", "unknown format"},
                          Case{"--consent maybe demo", "--consent 'maybe'"},
                          Case{"--analytics-deps broken demo", "--analytics-deps 'broken'"}}) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        const Result r = hunt("--data-dir " + dir.path().string() + " " + c.args);
        EXPECT_EQ(r.code, 2);  // a usage error
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace hunt::test
