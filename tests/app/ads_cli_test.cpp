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

// A script file in `dir`, for the runs below.
std::string script(const TempDir& dir, const std::string& text) {
    const auto path = dir.path() / "script.hunt";
    std::ofstream(path) << text;
    return "'" + path.string() + "'";
}

TEST(AdsCli, BadAdSettingsAndAnUnwritableAnalyticsFileStopTheRunWithTheirReason) {
    TempDir dir;
    std::ofstream(dir.path() / "bad.schedule") << "# fine\ninterstitial:fill=0.5\nbanner:fill=1,\n";
    const std::string d = dir.path().string();
    struct Case {
        std::string args;
        std::string message;
    };
    for (const Case& c : {
             Case{"--ad banner: demo", "--ad 'banner:': nothing to set"},
             Case{"--ad banner:fill=1, demo", "a comma too many"},
             Case{"--ad banner:currency=â¬ demo", "currency must be three letters A to Z"},
             Case{"--ad interstitial@90-30:fill=0 demo", "a period ends"},
             Case{"--ad-schedule " + d + "/missing.schedule demo", "not a readable file"},
             Case{"--ad-schedule " + d + " demo", "not a readable file"},
             Case{"--ad-schedule " + d + "/bad.schedule demo",
                  ": line 3: 'banner:fill=1,': an empty setting"},
             Case{"--analytics-out " + d + "/no/such/dir/events.jsonl demo",
                  "cannot write the events there: No such file or directory"},
             Case{"--analytics-out " + d + " demo", "cannot write the events there: it is a directory"},
             Case{"--analytics-out '' demo", "--analytics-out: an empty path names no file"},
             Case{"--ad-schedule '' demo", "--ad-schedule: an empty path names no file"},
         }) {
        SCOPED_TRACE(c.args);
        const Result r = hunt("--data-dir " + d + "/data " + c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("demo:"), std::string::npos) << "the game started";
    }
}

TEST(AdsCli, AConsentAnswerIsKeptInTheDataDirectoryUntilReset) {
    TempDir dir;
    const std::string run = "--data-dir '" + dir.path().string() + "' ";
    const std::string s = script(dir, "wait 3\n");
    const auto initialising = [](const std::string& out) {
        const auto at = out.find(" info Google Mobile Ads Initializing.");
        return at == std::string::npos ? -1.0 : std::stod(out.substr(out.rfind('\n', at) + 1));
    };
    // The first run shows the form, and the SDK starts once the user has answered.
    const Result first = hunt(run + "--consent required run " + s);
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_GT(initialising(first.out), 2.0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "consent.json"));
    // The next run finds the answer: the SDK starts at once, before the refresh of the consent information.
    const Result second = hunt(run + "--consent required run " + s);
    EXPECT_LT(initialising(second.out), 0.1);
    EXPECT_LT(second.out.find("Initializing."), second.out.find("gathering consent."));
    // Reset forgets it: the user is asked again.
    const Result third = hunt(run + "--consent reset --consent required run " + s);
    EXPECT_GT(initialising(third.out), 2.0);
}

TEST(AdsCli, TheReportCountsEachFormatInTheScriptAndAtTheEndOfTheDemo) {
    TempDir dir;
    const Result r =
        hunt("--data-dir '" + dir.path().string() + "' --ad interstitial:micros=2500,currency=EUR run " +
             script(dir,
                    "frames 1\npress PrivacyAcceptButton\nwait 10.1\npress Mode1Level1Button\n"
                    "wait 8.1\nads report\n"));
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* line :
         {" ads report interstitial: requests 2, fills 2, impressions 1, clicks 0, revenue 2500 micros EUR "
          "(0.0025 EUR), fill rate 100.0%, eCPM 2.50 EUR, failures none\n",
          " ads report app-open: requests 2, fills 2, impressions 1, clicks 0, revenue 1500 micros USD "
          "(0.0015 "
          "USD), fill rate 100.0%, eCPM 1.50 USD, failures none\n",
          " ads report rewarded: requests 1, fills 1, impressions 0, clicks 0, revenue 0 micros, fill rate "
          "100.0%, eCPM -, failures none\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
    TempDir demoDir;
    const Result demo = hunt("--data-dir '" + demoDir.path().string() + "' --ad all:fill=0 demo");
    EXPECT_NE(demo.out.find("ads report banner: requests "), std::string::npos) << demo.out;
    EXPECT_NE(demo.out.find("fills 0, impressions 0, clicks 0, revenue 0 micros, fill rate 0.0%, eCPM -, "
                            "failures no fill "),
              std::string::npos)
        << demo.out;
}

TEST(AdsCli, TheBadDayExampleRehearsesEachFailureAndItsReportSaysSo) {
    TempDir dir;
    const Result r = hunt("--data-dir '" + dir.path().string() + "' --ad-schedule '" + HUNT_EXAMPLES_DIR +
                          "/bad-day.schedule' run '" + HUNT_EXAMPLES_DIR + "/bad-day.hunt'");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* text : {
             // the rewarded ad kept too long: passed over for the rewarded interstitial, and reloaded
             " ads rewarded 0 expired\n",
             " reward granted, cash 500\n",
             // the outage: reloads fail, the reward falls back and at last finds nothing
             "Rewarded ad failed to load an ad with error : Code: 2, Message: Network error.",
             "RewardedInterstital ad failed to load with error: Network error.",
             " reward no ad available\n",
             " ui panel AdNotAvailablePanel\n",
             // throttled interstitials
             "Interstitial ad 0 failed to load an ad with error : Code: 1, Message: Too many requests",
             // the click that leaves the app
             "App State changed to : Background",
             "App State changed to : Foreground",
             // the report
             " ads report interstitial: requests 5, fills 2, impressions 2, clicks 1, ",
             "failures throttled 3\n",
             " ads report rewarded: requests 5, fills 3, impressions 2, ",
             "failures network error 2\n",
             " ads report rewarded-interstitial: requests 5, fills 2, impressions 2, ",
         }) {
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    }
    // No app-open ad after the start-up one: not on the return from the click, nor over another ad.
    EXPECT_EQ(r.out.find("Showing app open ad."), r.out.rfind("Showing app open ad."));
    // Each reward is paid once: 500 for each of the two rewarded ads and the two rewarded interstitials
    // watched.
    EXPECT_NE(r.out.find(" reward granted, cash 2000\n"), std::string::npos);
    EXPECT_EQ(r.out.find(" reward granted, cash 2500\n"), std::string::npos);
}

// The game's main-thread setting keeps it whole when the SDK raises its events from its own thread, with
// clicks taking the player away and rewards in either order: every doubling of a win is paid. scripts/test
// runs the same demo under the thread checker (scripts/build tsan).
TEST(AdsCli, EventsRaisedFromTheSdksThreadReachTheGameOnItsMainThread) {
    TempDir dir;
    const Result r = hunt("--data-dir '" + dir.path().string() +
                          "' --seed 5 --ad-events-thread --ad all:click=0.3 --ad banner:refresh=10 "
                          "--ad rewarded:reward-order=random demo");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ad: interstitial ad shown"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("and left the game"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("demo over: cash 12000, mode 1 won: 1 2 3; mode 2 won: 1 2\n"), std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace hunt::test
