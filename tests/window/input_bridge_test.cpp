// The player's mouse and keyboard through the real scenes: clicks and drags as `press` and `slide` do them,
// keys that click buttons, and the controls that reach the kit only while the player is playing.

#include "window/input_bridge.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/recording.h"
#include "app/replay_commands.h"
#include "app/session_recorder.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/kit.h"
#include "platform/touch.h"
#include "support/content_scenes.h"
#include "support/recorded_session.h"
#include "view/weapon_manager.h"

namespace hunt::test {
namespace {

using window::InputBridge;

// The canvas is the window here: one canvas unit is one pixel and one point.
constexpr Vec2 kCanvas{1920.f, 1080.f};

class InputBridgeTest : public ContentScenes {
  protected:
    InputBridge bridge;
    UiLayout layout;

    const UiLayout& resolved() {
        layout.resolve(w.engine(), kCanvas);
        return layout;
    }
    void send(const SDL_Event& e) { bridge.handle(e, w.engine(), resolved(), Vec2{1.f}, 1.f); }
    void mouse(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        send(e);
    }
    void click(Vec2 at) {
        mouse(SDL_MOUSEMOTION, at);
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
    }
    void key(SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        send(e);
    }
    UiRect rectOf(const std::string& name) {
        const GameObject* o = w.engine().find(name);
        const UiElement* e = o ? resolved().find(*o) : nullptr;
        return e ? e->rect : UiRect{};
    }
    void frame(bool adCovers = false) { bridge.frame(w.engine(), resolved(), adCovers, true); }
    // Frames as the window runs them: the bridge hands over the controls between two frames.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            w.frames(1);
        }
    }
    void look(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        send(e);
    }
    void button(Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        send(e);
    }
};

TEST_F(InputBridgeTest, AClickLandsOnTheButtonUnderItAndACardTakesTheRest) {
    load(scene::kLaunch);
    frame();
    const UiRect card = rectOf("PrivacyPanel");
    const UiRect accept = rectOf("PrivacyAcceptButton");
    ASSERT_GT(accept.width, 0.f);
    // On the card beside the buttons, then pressed on the button and let go beside it: nothing.
    click({card.x + 10.f, card.y + card.height - 10.f});
    mouse(SDL_MOUSEBUTTONDOWN, accept.centre());
    mouse(SDL_MOUSEBUTTONUP, {accept.x - 30.f, accept.centre().y});
    EXPECT_FALSE(w.engine().prefs().hasKey("Privacy"));
    // Under a full-screen ad the game gets no click at all.
    frame(true);
    click(accept.centre());
    EXPECT_FALSE(w.engine().prefs().hasKey("Privacy"));
    frame(false);
    click(accept.centre());
    EXPECT_EQ(w.engine().prefs().getInt("Privacy", 0), 1);
    EXPECT_FALSE(w.engine().find("PrivacyPanel"));
}

TEST_F(InputBridgeTest, DraggingASliderMovesItAsSlideDoes) {
    load(scene::kMainMenu);
    ASSERT_TRUE(w.engine().find("SettingsButton")->getComponent<Button>()->click());
    w.frames(1);
    frame();
    const UiRect slider = rectOf("MusicSlider");
    ASSERT_GT(slider.width, 0.f);
    const Vec2 quarter{slider.x + 0.25f * slider.width, slider.centre().y};
    mouse(SDL_MOUSEMOTION, quarter);
    mouse(SDL_MOUSEBUTTONDOWN, quarter);
    EXPECT_NEAR(w.engine().find("MusicSlider")->getComponent<Slider>()->value(), 0.25f, 1e-3f);
    mouse(SDL_MOUSEMOTION, {slider.x + 0.8f * slider.width, slider.centre().y});
    mouse(SDL_MOUSEBUTTONUP, {slider.x + 0.8f * slider.width, slider.centre().y});
    EXPECT_NEAR(w.engine().find("MusicSlider")->getComponent<Slider>()->value(), 0.8f, 1e-3f);
    EXPECT_NEAR(*w.engine().mixer().GetFloat("music"), 20.f * std::log10(0.8f), 0.01f);
}

TEST_F(InputBridgeTest, KeysClickTheirButtonsAndTheControlsReachThePlayerOnlyInPlay) {
    load(scene::kMode1Levels);
    w.seconds(2.5);  // the briefing's OK is up after 2 seconds
    frame();
    EXPECT_FALSE(bridge.wantsCapture()) << "the briefing's card is up";
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    frame();
    EXPECT_FALSE(w.engine().find("BriefingPanel"));
    EXPECT_TRUE(bridge.wantsCapture());
    key(SDLK_w, true);
    frame();
    InputMap* input = w.engine().findObjectOfType<InputMap>();
    EXPECT_EQ(input->moveY, 1.f);
    // Escape is the HUD's pause button: the game stops, and what was held is let go.
    key(SDLK_ESCAPE, true);
    frame();
    EXPECT_TRUE(w.engine().find("PausePanel"));
    EXPECT_EQ(w.engine().time().timeScale, 0.f);
    EXPECT_FALSE(bridge.wantsCapture());
    EXPECT_EQ(input->moveY, 0.f);
}

TEST_F(InputBridgeTest, AShotGoesThroughTheWeaponInHandThroughTheCrosshair) {
    load(scene::kMode1Levels);
    // Deer 3 stands 10 m right and 26 m ahead of the start, its body 0.85 m up.
    LookController* look = w.engine().findObjectOfType<LookController>();
    look->rotationX = 21.04f;
    look->rotationY = -1.55f;
    w.frames(40);
    const CreatureHealth* deer = w.engine().find("Deer 3")->getComponent<CreatureHealth>();
    // Down the sights, the shot leaves straight through the crosshair.
    window::PlayerControls aiming;
    aiming.aim = true;
    window::applyControls(w.engine(), aiming, {});
    w.frames(30);
    window::PlayerControls shot = aiming;
    shot.fire = true;
    shot.fireHeld = true;
    window::applyControls(w.engine(), shot, aiming);
    w.frames(2);
    EXPECT_TRUE(deer->dead());
    EXPECT_FALSE(w.engine().find("Deer 2")->getComponent<CreatureHealth>()->dead());
}

// A dialogue that is up takes the input meant for it: the keys and the clicks of what lies under it reach
// nothing, and the paused game shows its pause panel without the HUD.
TEST_F(InputBridgeTest, ADialogueTakesTheInputMeantForItAndNothingUnderItTakesAny) {
    load(scene::kMode1Levels);
    w.seconds(2.5);
    frame();
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    frame();
    const WeaponManager* weapons = w.engine().findObjectOfType<WeaponManager>();
    const int inHand = weapons->currentWeaponIndex;
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    frame();
    ASSERT_TRUE(w.engine().find("PausePanel"));
    EXPECT_FALSE(w.engine().find("HUD")) << "the HUD goes while the game is paused";
    key(SDLK_q, true);
    key(SDLK_q, false);
    EXPECT_EQ(weapons->currentWeaponIndex, inHand) << "Switch Weapon is under the pause panel";
    // The pause settings cover the pause card's Settings button: Close takes the click on both.
    click(rectOf("PauseSettingsButton").centre());
    w.frames(1);
    ASSERT_TRUE(w.engine().find("PauseSettingsPanel"));
    click(rectOf("PauseSettingsCloseButton").centre());
    w.frames(1);
    EXPECT_FALSE(w.engine().find("PauseSettingsPanel"));
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    w.frames(1);
    EXPECT_FALSE(w.engine().find("PausePanel"));
    EXPECT_TRUE(w.engine().find("HUD"));
    key(SDLK_q, true);
    key(SDLK_q, false);
    EXPECT_NE(weapons->currentWeaponIndex, inHand);

    // In the menu, the settings panel keeps the menu's own buttons out of reach.
    load(scene::kMainMenu);
    frame();
    const Vec2 exit = rectOf("ExitButton").centre();
    ASSERT_TRUE(w.engine().find("SettingsButton")->getComponent<Button>()->click());
    w.frames(1);
    click(exit);
    w.frames(1);
    EXPECT_FALSE(w.engine().find("ExitPanel"));
}

// Whatever is drawn on top takes the click: on every panel of the game, a click at the middle of each
// button that can be reached is that button's.
TEST_F(InputBridgeTest, EveryReachableButtonOfEveryPanelTakesTheClickAtItsMiddle) {
    const auto open = [this](const char* name) {
        ASSERT_TRUE(w.engine().find(name)) << name;
        w.engine().find(name)->getComponent<Button>()->click();
        w.frames(1);
    };
    const auto show = [this](const Ref<GameObject>& panel) {
        panel->setActive(true);
        w.frames(1);
    };
    struct Screen {
        const char* name;
        std::function<void()> reach;
    };
    const Screen screens[] = {
        {"privacy", [&] { load(scene::kLaunch); }},
        {"menu", [&] { load(scene::kMainMenu); }},
        {"menu settings", [&] { open("SettingsButton"); }},
        {"video bonus",
         [&] {
             load(scene::kMainMenu);
             open("BonusButton");
         }},
        {"exit",
         [&] {
             load(scene::kMainMenu);
             open("ExitButton");
         }},
        {"briefing",
         [&] {
             load(scene::kMode1Levels);
             w.seconds(2.5);
         }},
        {"hud", [&] { open("BriefingOkButton"); }},
        {"pause", [&] { open("PauseButton"); }},
        {"pause settings", [&] { open("PauseSettingsButton"); }},
        {"win",
         [&] {
             load(scene::kMode1Levels);
             w.seconds(2.5);
             open("BriefingOkButton");
             show(GameManager::instance->winPanel);
         }},
        {"failed",
         [&] {
             load(scene::kMode1Levels);
             w.seconds(2.5);
             open("BriefingOkButton");
             show(GameManager::instance->levelFailedPanel);
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.reach();
        const UiLayout& l = resolved();
        const int modal = topmostModal(l.elements());
        int checked = 0;
        for (std::size_t i = std::max(modal, 0); i < l.elements().size(); ++i) {
            const UiElement& e = l.elements()[i];
            // A locked level's button is under its padlock, which takes the tap (the padlock is checked too).
            if (!e.button || !e.button->enabled() || !e.button->interactable || e.rect.width <= 0.f) continue;
            const UiElement* top = InputBridge::hit(l, e.rect.centre());
            EXPECT_EQ(top ? top->object->name() : "nothing", e.object->name());
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
}

// A banner takes the click that lands on it, as a phone's banner takes the touch: an ad click, never the
// button under it.
TEST_F(InputBridgeTest, ABannerTakesTheClickThatLandsOnItAndTheButtonUnderItNone) {
    load(scene::kMainMenu);
    frame();
    const UiRect exit = rectOf("ExitButton");
    bridge.setBanners({UiRect{0.f, exit.y - 100.f, 720.f, 600.f}});
    click(exit.centre());
    w.frames(1);
    EXPECT_EQ(bridge.takeBannerClick(), 0);
    EXPECT_EQ(bridge.takeBannerClick(), -1) << "a click is taken once";
    EXPECT_FALSE(w.engine().find("ExitPanel"));
    // Pressed on the banner and let go off it: no click, as a touch that slides away.
    mouse(SDL_MOUSEBUTTONDOWN, exit.centre());
    mouse(SDL_MOUSEBUTTONUP, {1500.f, 900.f});
    EXPECT_EQ(bridge.takeBannerClick(), -1);
    bridge.setBanners({});
    click(exit.centre());
    w.frames(1);
    EXPECT_TRUE(w.engine().find("ExitPanel"));
}

// The mouse and keys in play, recorded as the player's input and replayed into the same level on another
// engine, bring the player to the same place, looking the same way, with the same shots fired.
TEST_F(InputBridgeTest, ControlsInPlayRecordedAndReplayedLeadToTheSamePlayer) {
    load(scene::kMode1Levels);
    w.seconds(2.5);
    const TempDir dir;
    const auto path = dir.path() / "session.hunt";
    std::string error;
    app::RecordingHeader header;
    header.version = app::huntVersion();
    auto recorder = app::SessionRecorder::open(path.string(), header, error);
    ASSERT_TRUE(recorder) << error;
    recorder->attach(w.engine());
    frame();
    key(SDLK_RETURN, true);
    key(SDLK_RETURN, false);
    play(2);
    ASSERT_TRUE(bridge.wantsCapture());
    key(SDLK_w, true);
    key(SDLK_LSHIFT, true);
    for (int i = 0; i < 40; ++i) {
        look(i % 7 - 2, i % 3 - 1);
        play(1);
    }
    key(SDLK_LSHIFT, false);
    key(SDLK_w, false);
    key(SDLK_d, true);
    key(SDLK_c, true);
    key(SDLK_c, false);
    play(20);
    key(SDLK_d, false);
    button(SDL_BUTTON_RIGHT, true);
    play(30);
    button(SDL_BUTTON_LEFT, true);
    play(1);
    button(SDL_BUTTON_LEFT, false);
    button(SDL_BUTTON_RIGHT, false);
    key(SDLK_v, true);
    play(40);
    key(SDLK_v, false);
    play(10);
    ASSERT_FALSE(recorder->finish());

    const auto playerOf = [](Engine& e) {
        const PlayerMotor* motor = e.findObjectOfType<PlayerMotor>();
        const LookController* look = e.findObjectOfType<LookController>();
        const WeaponInventory* weapons = e.findObjectOfType<WeaponInventory>();
        std::ostringstream out;
        out << motor->transform().position().x << " " << motor->transform().position().z << " "
            << motor->crouched << " " << look->rotationX << " " << look->rotationY << " "
            << weapons->shotCount;
        return out.str();
    };
    const std::string played = playerOf(w.engine());

    AlertMessage::instance.reset();
    TouchAxes::ResetAll();
    World again;
    content::registerScenes(again.engine());
    again.engine().scenes().loadScene(scene::kMode1Levels);
    again.frames(framesAfterLoad);
    again.seconds(2.5);
    std::string script = fileBytes(path);
    bool recording = false;
    const auto refused = app::readRecordingHeader(script, recording, header);
    ASSERT_FALSE(refused) << refused->message;
    ASSERT_TRUE(recording);
    std::ostringstream out;
    app::ScriptRunner runner(again.engine(), out);
    app::addReplayCommands(runner, again.engine(), nullptr);
    std::istringstream in(script);
    std::vector<app::ScriptCommand> commands;
    const auto bad = runner.parse(in, commands);
    ASSERT_FALSE(bad) << bad->line << ": " << bad->message;
    const auto failed = runner.run(commands);
    ASSERT_FALSE(failed) << failed->line << ": " << failed->message;
    EXPECT_EQ(playerOf(again.engine()), played) << script.substr(0, 3000);
    EXPECT_NE(script.find(" +sprint"), std::string::npos);
    EXPECT_NE(script.find(" crouch"), std::string::npos);
    EXPECT_NE(script.find(" fire"), std::string::npos);
    EXPECT_NE(script.find(" camera"), std::string::npos);
    EXPECT_NE(script.find(" -toggle"), std::string::npos);
}

}  // namespace
}  // namespace hunt::test
