// The touch controls in the window: SDL's finger events through the input bridge (the mouse SDL makes up from
// a touch left out, a real mouse's click putting the controls away), and `hunt play` on a virtual display
// with the script's fingers pushed as finger events: the controls drawn once touched and only in play, lit
// where held, and the stick walking the player.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "level/ui_button_handler.h"
#include "platform/kit.h"
#include "support/content_scenes.h"
#include "support/recorded_session.h"
#include "window/input_bridge.h"
#include "window/play_fixture.h"

namespace hunt::test {
namespace {

constexpr Vec2 kCanvas{1920.f, 1080.f};

class TouchBridgeTest : public ContentScenes {
  protected:
    window::InputBridge bridge;
    UiLayout layout;

    const UiLayout& resolved() {
        layout.resolve(w.engine(), kCanvas);
        return layout;
    }
    void send(const SDL_Event& e) { bridge.handle(e, w.engine(), resolved(), Vec2{1.f}, 1.f); }
    // A finger event at a canvas point, as SDL gives it: normalised to the window.
    void finger(Uint32 type, SDL_FingerID id, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kCanvas.x;
        e.tfinger.y = at.y / kCanvas.y;
        send(e);
    }
    void mouseButton(Uint32 type, Uint32 which, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        send(e);
    }
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            bridge.frame(w.engine(), resolved(), false, true);
            w.frames(1);
        }
    }
    UiRect rectOf(const std::string& name) {
        const GameObject* o = w.engine().find(name);
        const UiElement* e = o ? resolved().find(*o) : nullptr;
        return e ? e->rect : UiRect{};
    }
    void meadow() {
        bridge.setCanvas(kCanvas);
        UIButtonHandler::levelIndex = 0;
        load(scene::kMode1Levels);
        w.seconds(2.5);
        play(1);
        // The briefing's OK, tapped; the mouse SDL makes of the same touch clicks nothing more.
        const Vec2 ok = rectOf("BriefingOkButton").centre();
        finger(SDL_FINGERDOWN, 1, ok);
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, ok);
        finger(SDL_FINGERUP, 1, ok);
        mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, ok);
        play(2);
        ASSERT_FALSE(w.engine().find("BriefingPanel"));
    }
};

TEST_F(TouchBridgeTest, FingersDriveThePlayerBesideTheKeysAndTheTouchesMadeUpMiceDoNothing) {
    meadow();
    ASSERT_TRUE(bridge.wantsCapture());
    InputMap* input = w.engine().findObjectOfType<InputMap>();
    const WeaponInventory* weapons = w.engine().findObjectOfType<WeaponInventory>();
    EXPECT_TRUE(bridge.touch().revealed());
    // The stick ahead, and a key held beside it: they add up.
    finger(SDL_FINGERDOWN, 2, {320.f, 760.f});
    finger(SDL_FINGERMOTION, 2, {320.f, 675.f});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    send(key);
    play(2);
    EXPECT_NEAR(input->moveY, 0.5f, 1e-5f);
    EXPECT_EQ(input->moveX, 1.f);
    // A touch on the Pause button, its made-up mouse with it: a pause, and no shot from the mouse's click.
    const Vec2 pause = rectOf("PauseButton").centre();
    finger(SDL_FINGERDOWN, 3, pause);
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, pause);
    play(1);
    EXPECT_FALSE(input->fireHold);
    finger(SDL_FINGERUP, 3, pause);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, pause);
    play(2);
    EXPECT_TRUE(w.engine().find("PausePanel"));
    EXPECT_EQ(weapons->shotCount, 0);
    EXPECT_EQ(input->moveY, 0.f) << "what was held is let go in the pause";
}

TEST_F(TouchBridgeTest, TheFireButtonShootsAndARealMouseClickPutsTheControlsAway) {
    meadow();
    const WeaponInventory* weapons = w.engine().findObjectOfType<WeaponInventory>();
    const Vec2 fire = bridge.touch().layout().place(TouchButton::Fire).centre;
    finger(SDL_FINGERDOWN, 5, fire);
    play(2);
    finger(SDL_FINGERUP, 5, fire);
    play(90);  // the rifle ready again
    EXPECT_EQ(weapons->shotCount, 1);
    EXPECT_TRUE(bridge.touch().revealed());
    // A click of a real mouse in play is a shot, as it always was, and the player is back on the mouse.
    mouseButton(SDL_MOUSEBUTTONDOWN, 0, {900.f, 500.f});
    play(1);
    mouseButton(SDL_MOUSEBUTTONUP, 0, {900.f, 500.f});
    play(60);
    EXPECT_FALSE(bridge.touch().revealed());
    EXPECT_EQ(weapons->shotCount, 2);
}

// A banner takes the finger that lands on it, as the mouse's click: an ad click, never a look.
TEST_F(TouchBridgeTest, AFingerOnABannerClicksItAndNothingUnderIt) {
    meadow();
    const LookController* look = w.engine().findObjectOfType<LookController>();
    bridge.setBanners({UiRect{1400.f, 400.f, 320.f, 100.f}});
    const float yaw = look->rotationX;
    finger(SDL_FINGERDOWN, 7, {1500.f, 450.f});
    finger(SDL_FINGERMOTION, 7, {1560.f, 460.f});
    play(1);
    EXPECT_EQ(look->rotationX, yaw);
    EXPECT_TRUE(bridge.touch().fingers().empty());
    finger(SDL_FINGERUP, 7, {1560.f, 460.f});
    EXPECT_EQ(bridge.takeBannerClick(), 0);
    // Lifted off the banner, it is no click.
    finger(SDL_FINGERDOWN, 8, {1500.f, 450.f});
    finger(SDL_FINGERUP, 8, {1000.f, 700.f});
    EXPECT_EQ(bridge.takeBannerClick(), -1);
}

// ---------------------------------------------------------------- in the window

bool whitish(Rgb c) {
    return c.r > 150 && c.g > 150 && c.b > 150;
}
bool litOrange(Rgb c) {
    return c.r > 150 && c.r > c.g + 50 && c.g > c.b + 20;
}
std::string describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

using TouchWindowTest = PlayWindow;

TEST_F(TouchWindowTest, TheControlsAreDrawnOnceTouchedInPlayLitWhereHeldAndGoneInThePause) {
    // 640 x 360: a third of the canvas's 1920 x 1080, so canvas (x, y) is pixel (x / 3, y / 3).
    const HuntRun run = play(std::string(kToMenu) + kToMeadow +
                             "screenshot before.png\n"
                             "touch down 1 320 760\ntouch move 1 320 640\ntouch down 2 1650 680\nframes 2\n"
                             "touch\nscreenshot held.png\n"
                             "touch up 2\nframes 40\nbody\ntouch up 1\n"
                             "touch down 3 1760 82\ntouch up 3\nframes 3\nscreenshot paused.png\nui\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(" touch finger 1 stick at (320, 640)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" touch finger 2 button at (1650, 680) on fire\n"), std::string::npos);
    EXPECT_NE(run.out.find(" touch held: fire\n"), std::string::npos);
    EXPECT_EQ(run.out.find("body at (0.00, 0.00, -20.00)"), std::string::npos)
        << "the stick walked: " << run.out;
    EXPECT_NE(run.out.find("ui panel PausePanel"), std::string::npos);

    const Picture before = picture("before.png");
    const Picture held = picture("held.png");
    const Picture paused = picture("paused.png");
    ASSERT_FALSE(before.empty() || held.empty() || paused.empty());
    // The stick's rim (170 canvas units round its base at 320, 760, 6 wide), its knob where the thumb is, and
    // the fire button lit where it is held.
    const Rgb rim = held.at((320 + 168) / 3, 760 / 3);
    const Rgb knob = held.at(320 / 3, 640 / 3);
    const Rgb fire = held.at(1650 / 3, (680 + 60) / 3);  // below the label
    EXPECT_TRUE(whitish(rim)) << describe(rim);
    EXPECT_TRUE(whitish(knob)) << describe(knob);
    EXPECT_TRUE(litOrange(fire)) << describe(fire);
    // Before any touch, and in the pause, none of it is drawn.
    for (const Picture* p : {&before, &paused}) {
        EXPECT_FALSE(whitish(p->at((320 + 168) / 3, 760 / 3))) << describe(p->at((320 + 168) / 3, 760 / 3));
        EXPECT_FALSE(litOrange(p->at(1650 / 3, (680 + 60) / 3)));
    }
}

// A session played with fingers in the window, recorded: the fingers went in as what they did to the player
// and the HUD, and it replays headless to the same log, the same place and the same store.
TEST_F(TouchWindowTest, ATouchedWindowSessionReplaysHeadlessToTheSameLogAndStore) {
    const HuntRun played = play(std::string(kToMenu) + kToMeadow +
                                    "touch down 1 320 760\ntouch move 1 290 600\nframes 30\n"
                                    "touch down 2 1300 500\ntouch move 2 1360 470\nframes 5\n"
                                    "touch down 3 1650 680\nframes 2\ntouch up 3\nframes 20\n"
                                    "touch up 2\ntouch up 1\nframes 10\nbody\n"
                                    "touch down 4 1760 82\ntouch up 4\nframes 5\n",
                                "--record '" + file("touched.hunt").string() + "'");
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string recording = fileBytes(file("touched.hunt"));
    EXPECT_NE(recording.find("\npress PauseButton\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" fire"), std::string::npos);
    EXPECT_EQ(recording.find("touch"), std::string::npos);
    const HuntRun headless = runHunt("--data-dir '" + file("headless").string() + "' run '" +
                                     file("touched.hunt").string() + "' 2>&1");
    ASSERT_EQ(headless.code, 0) << headless.out;
    EXPECT_EQ(logLines(headless.out), logLines(played.out));
    const auto bodyLine = [](const std::string& out) { return out.substr(out.find(" body at "), 60); };
    EXPECT_EQ(bodyLine(headless.out), bodyLine(played.out));
    EXPECT_EQ(fileBytes(file("headless") / "prefs.json"), fileBytes(file("data") / "prefs.json"));
}

}  // namespace
}  // namespace hunt::test
