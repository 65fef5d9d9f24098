// The demo's timeline: its clock is exact (every full-screen ad is up for its 5 s to the millisecond, and the
// analytics file's times are whole frames read exactly), and it tells of failures as it does of wins.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ads/admob_manager.h"
#include "app/ad_services.h"
#include "app/demo.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt::test {
namespace {

TEST(DemoTimeline, FullScreenAdsLastExactlyFiveSecondsAndAnalyticsTimesAreWholeFrames) {
    TempDir dir;
    const auto events = dir.path() / "events.jsonl";
    const HuntRun r = runHunt("--data-dir '" + dir.path().string() + "' --analytics-out '" + events.string() +
                              "' demo 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;

    // "   29.450  ad: rewarded ad shown (slot 0)" ... "   34.450  ad: rewarded ad closed"
    std::map<std::string, std::string> openedAt;  // format -> the stamp it opened at
    int pairs = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string stamp, tag;
        words >> stamp >> tag;
        // The autopilot waits for every full-screen ad to close before it presses anything.
        if (tag == "press") {
            EXPECT_TRUE(openedAt.empty()) << line << " under " << openedAt.begin()->first;
        }
        if (tag != "ad:") continue;
        const std::string rest = line.substr(line.find("ad: ") + 4);
        const auto ad = rest.find(" ad ");
        if (ad == std::string::npos) continue;
        const std::string format = rest.substr(0, ad);
        if (rest.find(" ad shown") != std::string::npos) openedAt[format] = stamp;
        if (rest.find(" ad closed") != std::string::npos && openedAt.count(format)) {
            SCOPED_TRACE(line);
            // Stamps have three decimals: the difference of the frame counts they stand for.
            const long opened = std::lround(std::stod(openedAt[format]) * 60.0);
            const long closed = std::lround(std::stod(stamp) * 60.0);
            EXPECT_EQ(closed - opened, 300) << format;
            openedAt.erase(format);
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 10) << r.out;

    std::ifstream in(events);
    int checked = 0;
    for (std::string line; std::getline(in, line); ++checked) {
        const double t = nlohmann::json::parse(line)["time"].get<double>();
        EXPECT_EQ(t, std::round(t * 60.0) / 60.0) << line;
    }
    EXPECT_GE(checked, 10);
}

// A 20 s interstitial at the scene change covers the Meadow while its deer bolts for the fence: the timeline
// says when the deer gets in and when the level-failed panel comes up, 2 s later, before the autopilot
// restarts. In-process, with the autopilot's safety stop well before the demo's end.
TEST(DemoTimeline, APreyInTheFailureZoneAndTheFailedLevelHaveTheirLines) {
    World w;
    app::AdsOptions ads;
    ads.adSettings = {"interstitial:on-screen=20"};
    std::string error;
    auto services = app::AdServices::create(w.engine(), 1, ads, error);
    ASSERT_TRUE(services) << error;
    content::registerScenes(w.engine());
    w.engine().scenes().loadScene(0);
    std::ostringstream out;
    app::DemoOptions options;
    options.maxSeconds = 45.0;
    options.network = &services->network();
    app::runDemo(w.engine(), out, options);
    const std::string timeline = out.str();
    const auto reached = timeline.find("Deer 1 reached the failure zone: the level fails\n");
    const auto failed = timeline.find("level failed: level-failed panel up, time scale 0\n");
    const auto restart = timeline.find("press FailedRestartButton");
    ASSERT_NE(reached, std::string::npos) << timeline;
    ASSERT_NE(failed, std::string::npos) << timeline;
    ASSERT_NE(restart, std::string::npos) << timeline;
    EXPECT_LT(reached, failed);
    EXPECT_LT(failed, restart);
    const auto stampBefore = [&timeline](std::size_t at) {
        return std::stod(timeline.substr(timeline.rfind('\n', at) + 1));
    };
    EXPECT_NEAR(stampBefore(failed) - stampBefore(reached), 2.0, 1e-9);
}

}  // namespace
}  // namespace hunt::test
