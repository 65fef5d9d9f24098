// `hunt play` end to end, on a virtual display: what the player sees (pixels of screenshots), the mouse
// through synthetic events, sound through SDL's file-writing driver, and the window's faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "window/play_fixture.h"

namespace hunt::test {
namespace {

// An orange range: (200, 120, 40) passes, while white fails on its green and blue and the dark
// card on its red.
bool amber(Rgb c) {
    return c.r > 170 && c.g > 70 && c.g < 180 && c.b < 90;
}
// The channels must fall strictly from red to blue, by 25 or more in all, so that a near grey does
// not count: (120, 100, 80) passes, (120, 110, 100) does not.
bool brownish(Rgb c) {
    return c.r > c.g && c.g > c.b && c.r - c.b >= 25;
}
// Green must be strictly the largest channel. No colour is both grassy and brownish, since
// brownish needs red above green.
bool grassy(Rgb c) {
    return c.g > c.r && c.g > c.b;
}
// Blue may tie with green but must beat red and be bright: (120, 200, 200) passes, (60, 80, 140)
// is too dark.
bool skyish(Rgb c) {
    return c.b > c.r && c.b >= c.g && c.b > 150;
}
bool bannerWhite(Rgb c) {
    return c.r > 215 && c.g > 215 && c.b > 210;
}
std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

using PlayWindowTest = PlayWindow;

TEST_F(PlayWindowTest, PrivacyPanelAtFirstLaunchShowsItsAcceptButtonWhereTheLayoutPutsIt) {
    const HuntRun run = play("frames 3\nwhere PrivacyAcceptButton\nscreenshot launch.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture p = picture("launch.png");
    // The `where` rectangle is in window pixels, so it can index the screenshot only if the two
    // have the same size.
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    const WhereRect accept = where(run.out, "PrivacyAcceptButton");
    ASSERT_GT(accept.width, 0) << run.out;
    EXPECT_TRUE(amber(p.at(accept.insideX(), accept.centreY())))
        << describe(p.at(accept.insideX(), accept.centreY()));
    // Just above the button is the card, not the button.
    EXPECT_FALSE(amber(p.at(accept.insideX(), accept.y - 4)));
}

TEST_F(PlayWindowTest, LevelShowsItsSkyAboveTheHorizonAndItsGroundBelow) {
    const HuntRun run = play(std::string(kToMenu) + kToMeadow + "screenshot meadow.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture p = picture("meadow.png");
    ASSERT_FALSE(p.empty());
    // The left side, clear of the HUD's corners, the top banner and the weapon in hand.
    const Rgb sky = p.at(width / 8, height * 35 / 100);
    // At 640 x 360 the two samples are (80, 126) for the sky and (80, 306) for the ground, in the
    // same column on either side of the horizon.
    const Rgb ground = p.at(width / 8, height * 85 / 100);
    EXPECT_TRUE(skyish(sky)) << describe(sky);
    EXPECT_TRUE(grassy(ground)) << describe(ground);
}

TEST_F(PlayWindowTest, PreyAtTheCrosshairDropsToTheShotAndTheGroundShowsBehind) {
    // Deer 3 stands 10 m right and 26 m ahead of the Meadow's start; its body is 0.85 m up, the eyes 1.6 m.
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "look 21.04 -1.55\nframes 40\nscreenshot aim.png\n"
                             // Down the sights, so that the shot's cone is narrow enough to strike whatever
                             // the random numbers drawn before it.
                             "aim on\nframes 30\nfire\nframes 20\naim off\nframes 30\n"
                             "screenshot shot.png\ncreatures\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture aim = picture("aim.png");
    const Picture shot = picture("shot.png");
    ASSERT_FALSE(aim.empty());
    ASSERT_FALSE(shot.empty());
    const Rgb before = aim.at(width / 2, height / 2);
    const Rgb after = shot.at(width / 2, height / 2);
    EXPECT_TRUE(brownish(before)) << describe(before);
    EXPECT_TRUE(grassy(after)) << describe(after);
    EXPECT_EQ(run.out.find("creature Deer 3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("creature Deer 2"), std::string::npos);
}

TEST_F(PlayWindowTest, WinPanelComesUpAfterTheLastKill) {
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "kill Deer 1\nkill Deer 2\nkill Deer 3\nwait 3\nwhere WinNextLevelButton\n"
                             "where WinTitle\nscreenshot win.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    const Picture p = picture("win.png");
    const WhereRect next = where(run.out, "WinNextLevelButton");
    const WhereRect title = where(run.out, "WinTitle");
    ASSERT_GT(next.width, 0) << run.out;
    ASSERT_GT(title.width, 0) << run.out;
    EXPECT_TRUE(amber(p.at(next.insideX(), next.centreY())))
        << describe(p.at(next.insideX(), next.centreY()));
    // The title's letters are white on the dark card.
    int bright = 0;
    // One row through the middle of the title is scanned, because where a letter's stroke falls is
    // not known to the pixel; more than five bright pixels are asked for, so that a few stray ones
    // do not count as text.
    for (int x = title.x; x < title.x + title.width; ++x) {
        const Rgb c = p.at(x, title.centreY());
        bright += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
    }
    EXPECT_GT(bright, 5);
}

TEST_F(PlayWindowTest, BannersAreRectanglesOfTheirSizeWhereTheirSlotIs) {
    // 640 x 360 pixels is a third of the canvas, and a dp is 2.4 canvas units: 0.8 pixels.
    const HuntRun run =
        play(std::string(kToMenu) + "screenshot menu.png\npress ExitButton\nwait 1\nscreenshot exit.png\n");
    ASSERT_EQ(run.code, 0) << run.out;
    struct Case {
        const char* shot;
        const char* slot;
        int insideX, insideY, outsideX, outsideY;
    };
    // Points chosen from the pixel sizes: the top banner spans x 192 to 448 and y 0 to 40, so
    // (320, 48) is just below it and (150, 20) is left of it. The rectangle spans x 0 to 240 and y
    // 160 to 360, so (250, 300) is just right of it.
    const Case cases[] = {
        {"menu.png", "top banner 320x50 at the top centre: 256 x 40 pixels", 320, 20, 320, 48},
        {"menu.png", "nothing at the top left beside it", 150, 20, 150, 20},
        {"exit.png", "medium rectangle 300x250 at the bottom left: 240 x 200 pixels", 120, 300, 250, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Picture p = picture(c.shot);
        ASSERT_FALSE(p.empty());
        // Equal inside and outside points mark a case that expects no banner there, which turns
        // the first check below into a check for its absence.
        const bool nothing = c.insideX == c.outsideX && c.insideY == c.outsideY;
        EXPECT_EQ(bannerWhite(p.at(c.insideX, c.insideY)), !nothing) << describe(p.at(c.insideX, c.insideY));
        EXPECT_FALSE(bannerWhite(p.at(c.outsideX, c.outsideY))) << describe(p.at(c.outsideX, c.outsideY));
    }
}

TEST_F(PlayWindowTest, SyntheticMouseClickOnAMenuButtonChangesTheScene) {
    struct Case {
        const char* button;
        bool loadsTheLevel;
    };
    for (const Case c : {Case{"Mode1Level1Button", true}, Case{"Mode1Level2Button", false}}) {
        SCOPED_TRACE(c.button);
        // The script to the menu presses the privacy panel's button, which is there only while the
        // choice is not yet stored, so the second case needs a fresh store too.
        std::filesystem::remove_all(dir.path() / "data");
        const HuntRun run = play(std::string(kToMenu) + "click " + c.button + "\nwait 4\nui\n");
        ASSERT_EQ(run.code, 0) << run.out;
        // The level scene's briefing is up; a locked button leaves the menu where it was.
        EXPECT_EQ(run.out.find("ui panel BriefingPanel") != std::string::npos, c.loadsTheLevel) << run.out;
        // The two panels are checked in opposite directions, so a level loaded over a menu that
        // stayed up fails, as does a click that did nothing on the open button.
        EXPECT_EQ(run.out.find("ui panel MainMenuPanel") != std::string::npos, !c.loadsTheLevel);
    }
}

// The loudest sample in the last `seconds` the file-writing audio driver wrote (stereo 32-bit floats at 48
// kHz).
float loudestAtTheEnd(const std::filesystem::path& raw, double seconds) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // For 1.5 seconds this is 72000 frames of two 4-byte samples, 576000 bytes.
    const std::size_t tail = static_cast<std::size_t>(seconds * 48000.0) * 2 * sizeof(float);
    // The start is rounded down to a whole sample, or the floats would be read across their
    // boundaries: with 10 bytes before the tail, reading starts at byte 8. A file shorter than the
    // tail is read from its beginning.
    const std::size_t from = bytes.size() > tail ? (bytes.size() - tail) / sizeof(float) * sizeof(float) : 0;
    float top = 0.f;
    for (std::size_t i = from; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        float v = 0.f;
        // Copied rather than cast, because a char buffer may not be read through a float pointer.
        std::memcpy(&v, bytes.data() + i, sizeof v);
        top = std::max(top, std::abs(v));
    }
    return top;
}

TEST_F(PlayWindowTest, ShotIsHeardAndAMixerAtMinus80DecibelsIsSilent) {
    // A first run sets the menu's sliders, which the store keeps. The second plays at the wall clock's pace,
    // the sound going to a file, and ends with a shot or without: the end of the file is the last second of
    // the level, which the window lets ring out before it closes.
    struct Case {
        const char* name;
        const char* settings;
        bool fire;
        float atLeast;
        float atMost;
    };
    // The bounds leave a gap between 0.3 and 0.4, so a shot and its absence cannot both pass with
    // the same peak. In the last case -80 dB is a factor of 10^(-80 / 20) = 1e-4, so even a
    // full-scale sample of 1 comes out no higher than that limit.
    const Case cases[] = {
        {"a shot, the music off", "slide MusicSlider 0\n", true, 0.4f, 1.f},
        {"no shot, the music off: nothing louder than the typing", "slide MusicSlider 0\n", false, 0.f, 0.3f},
        {"a shot with both sliders at 0, -80 dB: silence", "slide MusicSlider 0\nslide EffectsSlider 0\n",
         true, 0.f, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise the sliders of the case before would carry over, and the privacy panel the
        // first run accepts would not come up.
        std::filesystem::remove_all(dir.path() / "data");
        const HuntRun settings =
            play(std::string(kToMenu) + "press SettingsButton\n" + c.settings + "press SettingsOkButton\n");
        ASSERT_EQ(settings.code, 0) << settings.out;
        const std::filesystem::path raw = file("sound.raw");
        // A recording left from the case before must not be measured as this one's.
        std::filesystem::remove(raw);
        // Without ads the road is shorter: no app-open ad at the start, no interstitial before the level.
        const std::string hunt = std::string("wait 5.2\nmixer\n") +
                                 "press Mode1Level1Button\nwait 5.5\npress BriefingOkButton\nframes 30\n" +
                                 (c.fire ? "fire\n" : "") + "frames 10\n";
        // The store already holds the privacy choice from the first run, so this script goes
        // without `kToMenu` and starts by waiting for the menu.
        const HuntRun run = play(hunt, "--realtime --ad all:fill=0",
                                 "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw.string() + "'");
        ASSERT_EQ(run.code, 0) << run.out;
        // `loudestAtTheEnd` gives 0 for a file it cannot open, which would look like silence, so
        // the file's existence is checked first.
        ASSERT_TRUE(std::filesystem::exists(raw));
        const float peak = loudestAtTheEnd(raw, 1.5);
        EXPECT_GE(peak, c.atLeast) << run.out;
        EXPECT_LE(peak, c.atMost) << run.out;
    }
}

TEST_F(PlayWindowTest, WithoutADisplayOrOpenGl33OneLineSaysSoAndNothingIsSaved) {
    struct Case {
        const char* name;
        const char* env;
    };
    // Both kinds of text fit right after `env`: options that unset variables, or an assignment.
    const Case cases[] = {
        {"no display", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
        {"OpenGL older than 3.3", "MESA_GL_VERSION_OVERRIDE=3.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = (dir.path() / "data").string();
        // Not run through `play`, whose command puts assignments before the test's own text: `env`
        // stops reading options at the first assignment and would take `-u` for the program to
        // run.
        const HuntRun run = runHuntWrapped(std::string("env ") + c.env + " " + kDisplayEnv,
                                           "--data-dir '" + data + "' play 2>&1");
        EXPECT_EQ(run.code, 1);
        // Standard error is merged into the output, so the single newline counts everything the
        // process printed on either stream.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        EXPECT_NE(run.out.find("hunt demo"), std::string::npos) << run.out;
        // The store's file must not appear even with defaults in it: the failure comes before
        // anything is saved.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "prefs.json"));
    }
}

TEST_F(PlayWindowTest, ClosingTheWindowQuitsInOrderAndKeepsWhatWasSaved) {
    // The settings panel's OK is never pressed, so the slider's value has to reach the store
    // without it. The `ui` after the close is there to show whether the script was still being
    // run.
    const HuntRun run =
        play(std::string(kToMenu) + "press SettingsButton\nslide MusicSlider 0.25\nwindow close\nui\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out.find(" ui "), std::string::npos) << "the script went on after the window closed";
    std::ifstream store(dir.path() / "data" / "prefs.json");
    const std::string saved((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\"Privacy\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"musicVolume\""), std::string::npos) << saved;
}

TEST_F(PlayWindowTest, ResizedToAnySizeTheCanvasScalesAndStaysInside) {
    struct Case {
        int w, h;
    };
    std::string script = "frames 3\n";
    // Small, portrait, a single pixel and very wide: the last three differ from the canvas's 16:9
    // shape, so scaling by one side alone would push the panel out of the other.
    const Case cases[] = {{200, 120}, {300, 600}, {1, 1}, {900, 300}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        script += "resize " + std::to_string(c.w) + " " + std::to_string(c.h) +
                  "\nframes 2\nwhere PrivacyPanel\n" + "where PrivacyAcceptButton\nscreenshot " + size +
                  ".png\n";
    }
    // All the sizes go through one run, so each resize starts from the size before it, and the
    // output holds one group of `where` lines for each.
    const HuntRun run = play(script);
    ASSERT_EQ(run.code, 0) << run.out;
    std::size_t from = 0;
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        const Picture p = picture(size + ".png");
        ASSERT_EQ(p.width, c.w);
        ASSERT_EQ(p.height, c.h);
        // The `where` lines of this size follow those of the last.
        const std::size_t at = run.out.find("where PrivacyPanel", from);
        ASSERT_NE(at, std::string::npos);
        // Cut from this size's panel line to the end of its button line. `where` takes the last
        // match in its text, so on the whole output it would give the last size's rectangle for
        // every case.
        const std::string mine =
            run.out.substr(at, run.out.find("\n", run.out.find("where PrivacyAcceptButton", at)) - at);
        // One past the match, so the next search cannot find the same line again.
        from = at + 1;
        const WhereRect panel = where(mine, "PrivacyPanel");
        EXPECT_GE(panel.x, 0);
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.x + panel.width, c.w);
        EXPECT_LE(panel.y + panel.height, c.h);
        const WhereRect accept = where(mine, "PrivacyAcceptButton");
        // At sizes such as 1 x 1 the button is too small to have a pixel clear of its edges, so
        // its colour is checked only from 4 x 4 pixels up.
        if (accept.width >= 4 && accept.height >= 4) {
            const Rgb c = p.at(accept.insideX(), accept.centreY());
            EXPECT_TRUE(amber(c)) << describe(c);
        }
    }
}

TEST_F(PlayWindowTest, LeavingTheWindowSendsTheGameToTheBackgroundWhereItStandsStill) {
    struct Case {
        const char* leave;
        const char* back;
    };
    for (const Case c : {Case{"minimize", "restore"}, Case{"focus-lost", "focus-gained"}}) {
        SCOPED_TRACE(c.leave);
        std::filesystem::remove_all(dir.path() / "data");
        const HuntRun run =
            play(std::string(kToMenu) + "agents\nwindow " + c.leave + "\nframes 120\nagents\nwindow " +
                 c.back + "\nframes 2\nscreenshot back.png\n");
        ASSERT_EQ(run.code, 0) << run.out;
        const std::size_t background = run.out.find("App State changed to : Background");
        const std::size_t foreground = run.out.find("App State changed to : Foreground");
        ASSERT_NE(background, std::string::npos) << run.out;
        ASSERT_NE(foreground, std::string::npos) << run.out;
        EXPECT_LT(background, foreground);
        // As a phone suspends a game it cannot see, the game's clock stood still while the window was away
        // (two seconds of frames), and the store was saved on the way out.
        const std::size_t first = run.out.find("agents game time ");
        const std::size_t second = run.out.find("agents game time ", first + 1);
        ASSERT_NE(second, std::string::npos);
        EXPECT_NEAR(std::stod(run.out.substr(second + 17)), std::stod(run.out.substr(first + 17)), 0.02);
        EXPECT_FALSE(picture("back.png").empty());
    }
}

TEST_F(PlayWindowTest, TheReadmesPicturesComeFromItsExample) {
    // The example saves its screenshots under `docs/`, relative to the test's directory where the
    // run starts, so the folder has to be there first.
    std::filesystem::create_directory(file("docs"));
    const HuntRun run = playFile(std::filesystem::path(HUNT_EXAMPLES_DIR) / "screenshots.hunt");
    ASSERT_EQ(run.code, 0) << run.out;
    for (const char* shot : {"docs/menu.png", "docs/level.png"}) {
        SCOPED_TRACE(shot);
        const Picture p = picture(shot);
        EXPECT_EQ(p.width, width);
        EXPECT_EQ(p.height, height);
    }
    // The level's picture is of the level: its ground at the bottom left.
    EXPECT_TRUE(grassy(picture("docs/level.png").at(width / 8, height * 85 / 100)));
}

}  // namespace
}  // namespace hunt::test
