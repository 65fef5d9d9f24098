// The listings of what no screen shows, through the real scenes: `find`, `sky`, `render`, `analytics`, and
// the camera's extras.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "support/hunt_script.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// A returning player who won the Meadow and chose Ultra goes straight to the Pine Ridge.
class BackstageCommands : public ::testing::Test {
  protected:
    // The store that SetUp writes lives here, and each run of a test opens the same directory, so
    // a second run in one test starts from whatever the store holds by then.
    TempDir dir;

    void SetUp() override {
        PrefsStore prefs(dir.path() / Engine::kStoreFileName);
        prefs.setInt("Privacy", 1);
        prefs.setInt("FirstLaunch", 1);
        prefs.setInt("ShadowSetting", 2);
        prefs.setInt("level0", 1);
        prefs.flush();
    }
    HuntRun run(const std::string& script, const std::string& options = "") {
        return runHuntScript(dir.path(), options, "wait 6.1\npress Mode1Level2Button\nwait 3.1\n" + script);
    }
    static double numberAfter(const std::string& out, const std::string& label, std::size_t from = 0) {
        const auto at = out.find(label, from);
        return at == std::string::npos ? -1.0 : std::stod(out.substr(at + label.size()));
    }
};

// The deer belongs to the Meadow, which is off while the Pine Ridge is played, so it is found but
// inactive through its parent. An unknown name is an answer, "none", and does not fail the script.
TEST_F(BackstageCommands, FindSaysWhereAnObjectIsItsParentTagAndActiveState) {
    const HuntRun r = run("find Pine 1\nfind Deer 1\nfind Nothing Here\n");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* line :
         {"find Pine 1 at (146.00, 0.00, 4.00), parent Level2 Pine Ridge, tag Untagged, active\n",
          "find Deer 1 at (-6.00, 0.00, 10.00), parent Level1 Meadow, tag preyhunted, inactive "
          "(a parent is off)\n",
          "find Nothing Here none\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST_F(BackstageCommands, SkyAndRenderShowTheLevelsAirAndTheGraphicsStep) {
    const HuntRun r = run("render\nsky\nwait 2\nsky\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("render shadows all, quality step 2 (ultra)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sky material \"Overcast\", rotation "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", fog on, fog colour (0.55, 0.60, 0.58, 1.00), fog density 0.03, ambient colour "
                         "(0.75, 0.80, 0.78, 1.00), ambient intensity 0.8\n"),
              std::string::npos)
        << r.out;
    // The Pine Ridge's sky turns half a degree per second of game time.
    const double before = numberAfter(r.out, "rotation ");
    // The search starts one character past the first match, so it lands on the second sky listing.
    // The two listings are 2 s apart, which at half a degree per second makes the 1.0 expected
    // below.
    const double after = numberAfter(r.out, "rotation ", r.out.find("rotation ") + 1);
    EXPECT_NEAR(after - before, 1.0, 1e-6);
}

TEST_F(BackstageCommands, AnalyticsShowsCollectionTheUserPropertyAndWhatWasKept) {
    HuntRun r = run("analytics\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("analytics collection on, session timeout 1800 s, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" events accepted, 0 dropped\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("analytics user property sign_up_method = Google\n"), std::string::npos) << r.out;

    // Same store, but now nothing is accepted and no user property is kept. The dropped count is
    // left out of the expected text.
    r = run("analytics\n", "--analytics-deps missing");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("analytics collection off, session timeout 1800 s, 0 events accepted, "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("analytics no user property\n"), std::string::npos) << r.out;
}

TEST_F(BackstageCommands, CameraShowsRollDipWeaponPlaceWeaponCameraAndSensitivity) {
    const HuntRun r =
        run("camera\nwait 3.1\npress BriefingOkButton\npress PauseButton\npress PauseSettingsButton\n"
            "slide SensitivitySlider 0.5\ncamera\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // The Pine Ridge's start point faces 45 degrees.
    EXPECT_NE(r.out.find("camera first person at "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", yaw 45.0, pitch 0.0, weapon Rifle (1 of 2), roll 0.0, weapon dip "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(", weapon camera fov 60.0, sensitivity 14.00\n"), std::string::npos) << r.out;
    // Once the body has settled on the ground after the start, the weapon is back in its place.
    EXPECT_NE(r.out.find(", weapon at (0.20, -0.20, 0.50), weapon camera fov 60.0, sensitivity 26.00\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
}  // namespace hunt::test
