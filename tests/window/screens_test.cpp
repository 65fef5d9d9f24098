// The screens as a player meets them on windows of a phone's shapes: held sideways (16:9, 20:9) and upright
// (9:16, 9:20). Whatever a screen offers stays inside the window and clear of the banners that show with
// it, an upright screen is laid out for its width, and the cards read: opaque, labelled, aligned.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

using ScreensWindowTest = PlayWindow;

bool overlap(const WhereRect& a, const WhereRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
std::string describe(const WhereRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}
bool near(Rgb c, Rgb want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
// The rows of `r` holding pixels that `ink` picks.
template <class Ink>
int inkHeight(const Picture& p, const WhereRect& r, Ink ink) {
    int top = p.height;
    int bottom = -1;
    for (int y = std::max(0, r.y); y < std::min(p.height, r.y + r.height); ++y) {
        for (int x = std::max(0, r.x); x < std::min(p.width, r.x + r.width); ++x) {
            if (ink(p.at(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return bottom < 0 ? 0 : bottom - top + 1;
}
bool white(Rgb c) {
    return c.r > 170 && c.g > 170 && c.b > 170;
}
bool gold(Rgb c) {
    return c.r > 170 && c.g > 130 && c.b < 110;
}
const Rgb kCard{18, 23, 28};

std::string wheres(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names)
        s += std::string("where ") + n + "\n";
    return s;
}

// The whole road's screens, each with the banner that shows beside it: the menu (the top banner), the video
// bonus and the exit question (the medium rectangle), the HUD (the top banner), the pause and win cards (the
// medium rectangle, and the top banner that stays from the menu). Every click goes where `where` says, so
// the road reached at all is the proof that the controls work at that shape.
struct Screen {
    const char* card;                   // the card, or the HUD
    std::vector<const char*> controls;  // what the player uses on it
    std::vector<const char*> banners;   // the banners up with it
};
const std::vector<Screen>& roadScreens() {
    static const std::vector<Screen> screens = {
        {"MainMenuPanel",
         {"MenuCashText", "RewardVideoButton", "SettingsButton", "ExitButton", "BonusButton",
          "Mode1Level1Button", "Mode2Level1Button", "LevelSelectCashText"},
         {"banner 0"}},
        {"BonusPanel",
         {"BonusWatchButton", "BonusCloseButton", "BonusWatchedText"},
         {"banner 0", "banner 2"}},
        {"ExitPanel", {"ExitYesButton", "ExitNoButton"}, {"banner 0", "banner 2"}},
        {"HUD",
         {"PreyCounter", "TargetPicture", "PauseButton", "SwitchWeaponButton", "HuntTipButton"},
         {"banner 0"}},
        {"PausePanel",
         {"PauseResumeButton", "PauseSettingsButton", "PauseMainMenuButton"},
         {"banner 0", "banner 2"}},
        {"WinPanel",
         {"CashTotal", "WinNextLevelButton", "WinCashRewardButton", "WinMainMenuButton"},
         {"banner 0", "banner 2"}},
    };
    return screens;
}

std::string whereScreen(const Screen& s) {
    std::string out = std::string("where ") + s.card + "\n";
    for (const char* c : s.controls)
        out += std::string("where ") + c + "\n";
    for (const char* b : s.banners)
        out += std::string("where ") + b + "\n";
    return out;
}

std::string roadScript() {
    const auto& s = roadScreens();
    return std::string(kToMenu) + whereScreen(s[0]) + "click BonusButton\nwait 1\n" + whereScreen(s[1]) +
           "click BonusCloseButton\nframes 2\n" + "click ExitButton\nwait 1\n" + whereScreen(s[2]) +
           "click ExitNoButton\nframes 2\n" +
           "click Mode1Level1Button\nwait 9\nclick BriefingOkButton\nframes 30\n" + whereScreen(s[3]) +
           "click PauseButton\nwait 1\n" + whereScreen(s[4]) + "click PauseResumeButton\nframes 2\n" +
           "kill Deer 1\nkill Deer 2\nkill Deer 3\nwait 4\n" + whereScreen(s[5]);
}

// Each screen's `where` lines sit between the command that brought it up and the next; cut them out so
// that a banner's rectangle is the one it had with that screen.
std::vector<std::string> perScreen(const std::string& out) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < roadScreens().size(); ++i) {
        const std::string head = std::string("where ") + roadScreens()[i].card + " at";
        const std::size_t from = out.find(head, at);
        if (from == std::string::npos) break;
        const std::size_t to = i + 1 < roadScreens().size()
                                   ? out.find(std::string("where ") + roadScreens()[i + 1].card + " at", from)
                                   : std::string::npos;
        parts.push_back(out.substr(from, to == std::string::npos ? std::string::npos : to - from));
        at = from + head.size();
    }
    return parts;
}

struct Shape {
    int width;
    int height;
    bool upright;
};

TEST_F(ScreensWindowTest, EveryScreenFitsTheWindowAndItsControlsLieClearOfTheBanners) {
    // 16:9 and 20:9 sideways, 9:16 and 9:20 upright, small enough for a software renderer.
    for (const Shape shape :
         {Shape{640, 360, false}, Shape{800, 360, false}, Shape{450, 800, true}, Shape{432, 960, true}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        width = shape.width;
        height = shape.height;
        std::filesystem::remove_all(file("data"));  // a first launch each time
        const HuntRun run = play(roadScript());
        ASSERT_EQ(run.code, 0) << run.out;
        const std::vector<std::string> parts = perScreen(run.out);
        ASSERT_EQ(parts.size(), roadScreens().size()) << run.out;
        const WhereRect window{0, 0, width, height};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Screen& screen = roadScreens()[i];
            SCOPED_TRACE(screen.card);
            const WhereRect card = where(parts[i], screen.card);
            std::vector<WhereRect> banners;
            for (const char* b : screen.banners)
                banners.push_back(where(parts[i], b));
            // The medium rectangle keeps its 300 x 250 dp on a phone 800 dp long.
            if (screen.banners.size() == 2) {
                const float dp = static_cast<float>(std::max(width, height)) / 800.f;
                EXPECT_NEAR(banners[1].width, 300.f * dp, 1.5f);
                EXPECT_NEAR(banners[1].height, 250.f * dp, 1.5f);
            }
            const bool cardIsScreen = i == 0 || i == 3;  // the menu and the HUD fill the window
            for (const char* name : screen.controls) {
                const WhereRect c = where(parts[i], name);
                EXPECT_GT(c.width, 0) << name;
                EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= width && c.y + c.height <= height)
                    << name << " " << describe(c);
                for (std::size_t b = 0; b < banners.size(); ++b)
                    EXPECT_FALSE(overlap(c, banners[b])) << name << " under " << screen.banners[b];
            }
            if (!cardIsScreen) {
                EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.width <= width &&
                            card.y + card.height <= height)
                    << describe(card) << " in " << describe(window);
                for (std::size_t b = 0; b < banners.size(); ++b)
                    EXPECT_FALSE(overlap(card, banners[b]))
                        << describe(card) << " under " << screen.banners[b];
            }
        }
        // Upright, the screen is laid out for its width: a button is drawn as large as on a sideways
        // screen of the same width (84 of 1080 units), not at the 84 of 1920 that a landscape band allows.
        if (shape.upright) {
            const WhereRect settings = where(parts[0], "SettingsButton");
            EXPECT_GE(settings.height, 84 * width / 1080 - 1);
        }
    }
}

// Item by item, at 16:9: an alert's box is opaque over the menu, as the bonus popup is (its test is beside
// the banner's click).
TEST_F(ScreensWindowTest, TheAlertBoxHidesTheMenuUnderIt) {
    const HuntRun run =
        play(std::string(kToMenu) + "alert ok Level locked | Win Meadow to open Pine Ridge.\nframes 2\n" +
             wheres({"DialogueBox", "AlertOkButton"}) + "screenshot alert.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture p = picture("alert.png");
    ASSERT_FALSE(p.empty());
    const WhereRect box = where(run.out, "DialogueBox");
    ASSERT_GT(box.width, 40) << run.out;
    // Along the box's bottom edge, under its OK button, and down its left edge, left of its text: the card's
    // own colour all the way, over the level selects' buttons and titles under it.
    int seen = 0;
    for (int x = box.x + 6; x < box.x + box.width - 6; x += std::max(1, box.width / 16)) {
        const Rgb c = p.at(x, box.y + box.height - 4);
        EXPECT_TRUE(near(c, kCard, 3)) << x << " (" << c.r << ", " << c.g << ", " << c.b << ")";
        ++seen;
    }
    for (int y = box.y + 6; y < box.y + box.height - 6; y += 2) {
        const Rgb c = p.at(box.x + 5, y);
        EXPECT_TRUE(near(c, kCard, 3)) << y << " (" << c.r << ", " << c.g << ", " << c.b << ")";
        ++seen;
    }
    EXPECT_GE(seen, 20);
}

// The win card: each number on the line of its label, the cash at the win in gold and tall enough to read,
// and the card clear of the top banner.
TEST_F(ScreensWindowTest, TheWinCardLabelsItsNumbersAndStaysClearOfTheTopBanner) {
    const HuntRun run = play(
        std::string(kToMenu) + kToMeadow + "kill Deer 1\nkill Deer 2\nkill Deer 3\nwait 4\n" +
        wheres({"WinPanel", "WinCashLabel", "CashTotal", "RewardText", "banner 0"}) + "screenshot win.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const WhereRect panel = where(run.out, "WinPanel");
    const WhereRect label = where(run.out, "WinCashLabel");
    const WhereRect cash = where(run.out, "CashTotal");
    const WhereRect banner = where(run.out, "banner 0");
    EXPECT_FALSE(overlap(panel, banner)) << describe(panel) << " " << describe(banner);
    EXPECT_EQ(label.centreY(), cash.centreY());
    EXPECT_LT(label.x + label.width, cash.x);
    const Picture p = picture("win.png");
    ASSERT_FALSE(p.empty());
    EXPECT_GE(inkHeight(p, cash, gold), 8) << describe(cash);
    EXPECT_GE(inkHeight(p, label, white), 8) << describe(label);
}

// The menu: a label before each cash number, the two level selects on one top line with their titles inside
// them, and in the settings a heading over the graphics steps and each slider's value drawn by it.
TEST_F(ScreensWindowTest, TheMenuLabelsItsCashAndItsSettings) {
    const HuntRun run =
        play(std::string(kToMenu) +
             wheres({"MenuCashLabel", "MenuCashText", "LevelSelectCashLabel", "LevelSelectCashText",
                     "Mode1LevelSelect", "Mode2LevelSelect", "Mode1Title"}) +
             "screenshot menu.png\nclick SettingsButton\nframes 2\n" +
             wheres({"GraphicsHeading", "SmoothGraphicsButton", "MusicSlider", "EffectsSlider"}) +
             "screenshot settings.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture menu = picture("menu.png");
    ASSERT_FALSE(menu.empty());
    for (const auto& [labelName, numberName] : {std::pair{"MenuCashLabel", "MenuCashText"},
                                                std::pair{"LevelSelectCashLabel", "LevelSelectCashText"}}) {
        SCOPED_TRACE(labelName);
        const WhereRect label = where(run.out, labelName);
        const WhereRect number = where(run.out, numberName);
        EXPECT_EQ(label.centreY(), number.centreY());
        EXPECT_LT(label.x + label.width, number.x);
        EXPECT_GE(inkHeight(menu, label, white), 6);
        EXPECT_GE(inkHeight(menu, number, gold), 6);
    }
    const WhereRect mode1 = where(run.out, "Mode1LevelSelect");
    const WhereRect mode2 = where(run.out, "Mode2LevelSelect");
    EXPECT_EQ(mode1.y, mode2.y);
    // The title's ink stays off its card's edges: the card's colour just inside them, on the title's line.
    const WhereRect title = where(run.out, "Mode1Title");
    for (const int x : {mode1.x + 3, mode1.x + mode1.width - 4}) {
        const Rgb c = menu.at(x, title.centreY());
        EXPECT_TRUE(near(c, kCard, 6)) << x << " (" << c.r << ", " << c.g << ", " << c.b << ")";
    }

    const Picture settings = picture("settings.png");
    ASSERT_FALSE(settings.empty());
    const WhereRect heading = where(run.out, "GraphicsHeading");
    const WhereRect smooth = where(run.out, "SmoothGraphicsButton");
    EXPECT_LT(heading.y + heading.height, smooth.y);
    EXPECT_GE(inkHeight(settings, heading, white), 6);
    // "75%" in gold over each slider's right end.
    for (const char* name : {"MusicSlider", "EffectsSlider"}) {
        const WhereRect s = where(run.out, name);
        const WhereRect above{s.x + s.width / 2, s.y - 16, s.width / 2, 16};
        EXPECT_GE(inkHeight(settings, above, gold), 5) << name << " " << describe(s);
    }
}

}  // namespace
}  // namespace hunt::test
