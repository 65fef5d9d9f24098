// The game's panels as a player meets them in the window: a banner that takes the click landing on it,
// dialogues that hide what is under them, and text that stays readable in a small window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

using PanelsWindowTest = PlayWindow;

bool near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// With the Video Bonus popup up, its medium-rectangle banner lies over the menu's Exit button: a click
// there is the banner's, an ad click through the ads SDK, and no exit dialogue comes up.
TEST_F(PanelsWindowTest, ABannerTakesTheClickThatLandsOnItNotTheButtonUnderIt) {
    const HuntRun run = play(std::string(kToMenu) +
                             "click BonusButton\nwait 1\nwhere ExitButton\nclick ExitButton\nframes 2\nui\n"
                             "ads report\nwait 10\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find("ui panel ExitPanel"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ads report banner: requests 2, fills 2, impressions 2, clicks 1,"),
              std::string::npos)
        << run.out;
    // The click took the player to the advertiser's page, and back.
    EXPECT_NE(run.out.find("App State changed to : Background"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("App State changed to : Foreground"), std::string::npos) << run.out;
}

// The popup is a dialogue: opaque over the menu, with the screen under it shaded, and its counter reads
// "0 of 3" on one line.
TEST_F(PanelsWindowTest, ADialogueIsOpaqueAndItsCounterReadsOnOneLine) {
    const HuntRun run = play(std::string(kToMenu) +
                             "click BonusButton\nwait 1\nwhere BonusPanel\nwhere BonusWatchedText\n"
                             "where BonusOfText\nwhere BonusTotalText\nscreenshot bonus.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const WhereRect watched = where(run.out, "BonusWatchedText");
    const WhereRect of = where(run.out, "BonusOfText");
    const WhereRect total = where(run.out, "BonusTotalText");
    EXPECT_EQ(watched.centreY(), of.centreY());
    EXPECT_EQ(of.centreY(), total.centreY());
    EXPECT_LT(watched.x, of.x);
    EXPECT_LT(of.x, total.x);
    // Inside the card, beside its texts, over the menu's level selects and over the sky: the card's own
    // colour both times.
    const Picture p = picture("bonus.png");
    ASSERT_FALSE(p.empty());
    const WhereRect card = where(run.out, "BonusPanel");
    const Rgb cardColour{18, 23, 28};
    for (const int x : {card.x + 6, card.x + card.width - 6}) {
        const Rgb c = p.at(x, card.y + card.height - 6);
        EXPECT_TRUE(near(c, cardColour, 3)) << x << " " << describe(c);
    }
}

// In a wide, small window (800 x 360, a phone's 20:9) the popup's counter is drawn at least at the
// readable size: its digit stands some nine pixels tall.
TEST_F(PanelsWindowTest, TextInASmallWideWindowIsDrawnAtLeastAtTheReadableSize) {
    width = 800;
    height = 360;
    const HuntRun run = play(std::string(kToMenu) +
                             "click BonusButton\nwait 1\nwhere BonusWatchedText\nscreenshot small.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture p = picture("small.png");
    ASSERT_FALSE(p.empty());
    const WhereRect digit = where(run.out, "BonusWatchedText");
    int top = p.height;
    int bottom = -1;
    for (int y = std::max(0, digit.y - 8); y < std::min(p.height, digit.y + digit.height + 8); ++y) {
        for (int x = std::max(0, digit.x - 4); x < std::min(p.width, digit.x + digit.width + 4); ++x) {
            const Rgb c = p.at(x, y);
            if (c.r > 170 && c.g > 170 && c.b > 170) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no ink of the digit";
    EXPECT_GE(bottom - top + 1, 8);  // at the 28 units it had, a third of a canvas unit a pixel, 6
}

}  // namespace
}  // namespace hunt::test
