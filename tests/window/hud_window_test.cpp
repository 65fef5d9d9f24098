// The kit's HUD in `hunt play`, on a virtual display: the health bar and the rounds in their corners, the
// scope's picture with the rifle out of sight and the kill marker over the falling deer, the bow's sight with
// its drawn arrow and the middle clear, and the red edge on the side a poacher's shot came from. The window
// is 640 x 360: a canvas unit is a third of a pixel.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
bool dark(Rgb c) {
    return c.r < 70 && c.g < 70 && c.b < 70;
}
bool black(Rgb c) {
    return c.r < 12 && c.g < 12 && c.b < 12;
}
bool green(Rgb c) {
    return c.g > 150 && c.g > c.r + 50 && c.g > c.b + 50;
}
bool red(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool white(Rgb c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}
// Whether any pixel of the box (pixels) passes.
bool anyIn(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(p.at(x, y))) return true;
    return false;
}

using HudWindowTest = PlayWindow;

TEST_F(HudWindowTest, HealthAndRoundsShowInTheirCornersAndTheBarFollowsTheHitPoints) {
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "press HuntTipButton\nframes 2\nscreenshot full.png\nhp 20\nframes 2\n"
                             "screenshot low.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture full = picture("full.png");
    const Picture low = picture("low.png");
    ASSERT_FALSE(full.empty());
    // The bar runs from canvas x 40 to 400 at y 180 to 210, under the target picture.
    EXPECT_TRUE(green(full.at(40, 65))) << describe(full.at(40, 65));
    EXPECT_TRUE(green(full.at(125, 65))) << describe(full.at(125, 65));
    EXPECT_TRUE(red(low.at(20, 65))) << describe(low.at(20, 65));
    EXPECT_FALSE(green(low.at(125, 65))) << describe(low.at(125, 65));
    // The rounds' box above the switch-weapon button: dark, with the white digits of the magazine.
    EXPECT_TRUE(dark(full.at(510, 306))) << describe(full.at(510, 306));
    EXPECT_TRUE(anyIn(full, 515, 265, 560, 290, white));
}

TEST_F(HudWindowTest, TheScopesPictureHidesTheRifleAndTheKillMarkerShowsOverTheFall) {
    // Deer 3, as the crosshair test aims at it.
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "press HuntTipButton\nlook 21.04 -1.55\nframes 30\nscreenshot hip.png\naim on\n"
                             "frames 40\nscreenshot scope.png\nfire\nframes 3\nscreenshot kill.png\naim off\n"
                             "frames 30\nscreenshot lowered.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture hip = picture("hip.png");
    const Picture scope = picture("scope.png");
    const Picture kill = picture("kill.png");
    ASSERT_FALSE(scope.empty());
    // From the hip the rifle lies at the lower right; through the scope the field is round and dark round it.
    EXPECT_TRUE(dark(hip.at(400, 300))) << describe(hip.at(400, 300));
    EXPECT_FALSE(dark(scope.at(400, 300))) << "the rifle is out of sight: " << describe(scope.at(400, 300));
    for (const auto& [x, y] : {std::pair{20, 180}, std::pair{620, 180}, std::pair{100, 340}}) {
        EXPECT_TRUE(black(scope.at(x, y))) << x << ", " << y << ": " << describe(scope.at(x, y));
    }
    EXPECT_FALSE(black(scope.at(250, 120))) << describe(scope.at(250, 120));
    // The reticle's lower post, and its red dot at the middle.
    EXPECT_TRUE(black(scope.at(320, 310))) << describe(scope.at(320, 310));
    EXPECT_TRUE(anyIn(scope, 319, 179, 321, 181, red));
    // The kill marker: red ticks on the diagonals round the middle.
    EXPECT_TRUE(anyIn(kill, 324, 184, 330, 190, red));
    EXPECT_TRUE(anyIn(kill, 310, 170, 316, 176, red));
    EXPECT_FALSE(anyIn(scope, 324, 184, 330, 190, red));
    // Lowered again, the rifle is back in the hands.
    const Picture lowered = picture("lowered.png");
    EXPECT_TRUE(dark(lowered.at(400, 300))) << describe(lowered.at(400, 300));
}

TEST_F(HudWindowTest, AShotIntoTheGroundLeavesADarkMarkWhereItStruck) {
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "press HuntTipButton\nlook 0 -30\nframes 30\nscreenshot before.png\n"
                             // Down the sights, so that the shot strikes the middle of the view whatever the
                             // random numbers drawn before it (the hip's wider cone puts it a little off).
                             "aim on\nframes 30\nfire\nframes 5\naim off\nframes 30\n"
                             "screenshot after.png\nimpacts\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_NE(run.out.find("impact Rifle shot 1 on Ground"), std::string::npos) << run.out;
    const Picture before = picture("before.png");
    const Picture after = picture("after.png");
    ASSERT_FALSE(after.empty());
    EXPECT_FALSE(dark(before.at(320, 180))) << describe(before.at(320, 180));
    EXPECT_TRUE(dark(after.at(320, 180))) << describe(after.at(320, 180));
}

TEST_F(HudWindowTest, TheAimedBowKeepsTheMiddleClearWithItsSightAndDrawnArrow) {
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "press HuntTipButton\nweapon 2\nlook -20 2\nwait 1\naim on\nframes 40\n"
                             "screenshot bow.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture bow = picture("bow.png");
    ASSERT_FALSE(bow.empty());
    EXPECT_TRUE(anyIn(bow, 319, 179, 321, 181, green)) << "the sight's pin";
    EXPECT_TRUE(anyIn(bow, 333, 178, 337, 182, white)) << "the sight's ring";
    // Round the pin the view is the level's (sky above the horizon), not the bow's wood.
    EXPECT_GT(bow.at(320, 160).b, 150) << describe(bow.at(320, 160));
    // The drawn arrow's shaft below the sight, and the bow's grip well left of the middle.
    EXPECT_TRUE(anyIn(bow, 330, 270, 360, 300, [](Rgb c) { return c.r > c.b + 40 && c.r < 170; }));
    EXPECT_TRUE(anyIn(bow, 60, 150, 160, 220, [](Rgb c) { return c.r < 90 && c.g < 60 && c.b < 40; }));
}

TEST_F(HudWindowTest, APoachersHitReddensTheEdgeHisShotCameFrom) {
    // River Bend: south of Poacher 2 and facing him, in his sight.
    const HuntRun run =
        play(std::string(kToMenu) +
             "press Mode2Level1Button\nwait 9\npress BriefingOkButton\npress HuntTipButton\n"
             "frames 30\nteleport -22 14\nlook -35 2\nframes 2\nscreenshot before.png\nwait 2.5\n"
             "hud\nscreenshot hit.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_NE(run.out.find("hud hit flash from ahead ("), std::string::npos) << run.out;
    const Picture before = picture("before.png");
    const Picture hit = picture("hit.png");
    ASSERT_FALSE(hit.empty());
    // The top edge, between the banner and the pause button; the bottom edge stays as it was.
    const Rgb top0 = before.at(483, 5), top1 = hit.at(483, 5);
    EXPECT_GT(top1.r - top1.b, top0.r - top0.b + 40) << describe(top0) << " then " << describe(top1);
    const Rgb bottom0 = before.at(150, 355), bottom1 = hit.at(150, 355);
    EXPECT_LT(std::abs(bottom1.r - bottom0.r), 30) << describe(bottom0) << " then " << describe(bottom1);
}

}  // namespace
}  // namespace hunt::test
