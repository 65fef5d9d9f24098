// The touch controls through the real level: fingers on the reference canvas, as a script's `touch` lines
// place them, reaching the player between frames. The stick walks and sprints, the right half turns the
// view, the HUD's buttons take the touches that start on them while other fingers hold controls, the fire
// button shoots through the crosshair, the camera toggle's tap and hold, and the pinch's zoom; then the
// script commands themselves, and a touched session recorded and replayed.

#include "app/touch_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/hunt_script.h"
#include "support/level_player.h"
#include "support/recorded_session.h"
#include "view/weapon_manager.h"

namespace hunt::test {
namespace {

using app::HeadlessTouch;
using app::TouchLine;

class TouchInLevel : public LevelPlayer {
  protected:
    std::unique_ptr<HeadlessTouch> touch;
    UiLayout ui;

    // The Meadow, its briefing closed by a tap on its OK button.
    void playMeadow() {
        touch.reset();  // the last level's lets go of the engine's presenter first
        touch = std::make_unique<HeadlessTouch>(w.engine(), [] { return false; });
        play(0);
        w.seconds(1.5);  // the briefing's OK is up after 2 seconds
        tapWidget("BriefingOkButton");
        w.frames(2);
        ASSERT_FALSE(w.engine().find("BriefingPanel")) << "the tap on OK closed the briefing";
    }
    void down(std::int64_t id, Vec2 at) { touch->finger({TouchLine::Kind::Down, id, at}); }
    void move(std::int64_t id, Vec2 at) { touch->finger({TouchLine::Kind::Move, id, at}); }
    void up(std::int64_t id) { touch->finger({TouchLine::Kind::Up, id, {}}); }
    UiRect rectOf(const std::string& name) {
        ui.resolve(w.engine(), {UiLayout::kReferenceWidth, UiLayout::kReferenceHeight});
        const GameObject* o = w.engine().find(name);
        const UiElement* e = o ? ui.find(*o) : nullptr;
        EXPECT_TRUE(e) << name << " is on screen";
        return e ? e->rect : UiRect{};
    }
    void tapWidget(const std::string& name, std::int64_t id = 99) {
        const Vec2 at = rectOf(name).centre();
        down(id, at);
        w.frames(1);
        up(id);
    }
    Vec2 button(TouchButton b) const { return touch->controls().layout().place(b).centre; }
};

TEST_F(TouchInLevel, TheStickWalksTheBodyForwardAndAtItsRimItSprints) {
    playMeadow();
    const Vec2 home{320.f, 760.f};
    down(1, home);
    move(1, home - Vec2{0.f, 120.f});  // 0.7 of the travel: a walk
    const float start = feet().z;
    w.seconds(1);
    EXPECT_NEAR(input->moveY, 120.f / 170.f, 1e-4f);
    EXPECT_FALSE(input->sprintHold);
    const float walked = feet().z - start;
    EXPECT_GT(walked, 1.f) << "the body walked forward";
    EXPECT_NEAR(feet().x, 0.f, 0.05f) << "straight ahead";
    move(1, home - Vec2{0.f, 400.f});  // past the rim: the knob stays on it, and the body sprints
    EXPECT_EQ(input->moveY, 1.f);
    EXPECT_TRUE(input->sprintHold);
    const float before = feet().z;
    w.seconds(1);
    EXPECT_TRUE(motor->sprintActive);
    EXPECT_GT(feet().z - before, 1.5f * walked);
    // Let go: the stick is at rest and the body stops.
    up(1);
    EXPECT_EQ(input->moveY, 0.f);
    EXPECT_FALSE(input->sprintHold);
    w.seconds(0.5);
    const float stopped = feet().z;
    w.seconds(0.5);
    EXPECT_NEAR(feet().z, stopped, 0.01f);
}

TEST_F(TouchInLevel, ADragOnTheRightHalfTurnsTheViewAndAFingerOnTheLeftDoesNot) {
    playMeadow();
    const float yaw = look->rotationX;
    const float pitch = look->rotationY;
    down(2, {1300.f, 500.f});
    move(2, {1400.f, 500.f});
    move(2, {1400.f, 560.f});  // and down: the view looks down
    w.frames(2);
    // A canvas unit is a swipe unit, as a pixel of the mouse is.
    EXPECT_NEAR(look->rotationX - yaw, 100.f * look->sensitivityAmt * 0.01f, 1e-3f);
    EXPECT_NEAR(look->rotationY - pitch, -60.f * look->sensitivityAmt * 0.01f, 1e-3f);
    EXPECT_NEAR(wrapAngle(motor->transform().eulerAngles().y), wrapAngle(look->rotationX), 0.01f)
        << "the body turned with the view";
    up(2);
    // The left half is the stick's: a finger dragged across there moves, never looks.
    const float turned = look->rotationX;
    down(3, {500.f, 600.f});
    move(3, {700.f, 600.f});
    w.frames(1);
    EXPECT_EQ(look->rotationX, turned);
    EXPECT_EQ(input->moveX, 1.f);
    up(3);
}

// The HUD's buttons take the touches that start on them, while the stick is held: Pause pauses (and what
// the stick held is let go), Switch Weapon switches, the tip closes; none of them fires or looks.
TEST_F(TouchInLevel, AHudButtonTakesTheTouchThatStartsOnItNeverFireOrLook) {
    struct Case {
        const char* button;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"PauseButton",
         [this] {
             return w.engine().find("PausePanel") && w.engine().time().timeScale == 0.f &&
                    input->moveY == 0.f;
         }},
        {"SwitchWeaponButton", [this] { return inventory->currentWeapon == 1; }},
        {"HuntTipButton", [this] { return !w.engine().find("HuntTipButton"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        playMeadow();
        down(1, {320.f, 760.f});
        move(1, {320.f, 640.f});
        w.frames(5);
        ASSERT_GT(input->moveY, 0.f);
        const int shots = inventory->shotCount;
        const float yaw = look->rotationX;
        const UiRect r = rectOf(c.button);
        down(2, r.centre());
        move(2, r.centre() + Vec2{30.f, 10.f});  // a thumb that slides a little on the button
        w.frames(1);
        EXPECT_EQ(look->rotationX, yaw) << "the touch on the button does not look";
        EXPECT_FALSE(input->fireHold);
        up(2);
        w.frames(3);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(inventory->shotCount, shots) << "nothing fired";
        up(1);
    }
}

TEST_F(TouchInLevel, TheFireButtonKillsADeerInTheCrosshairWhileOtherFingersMoveAndAim) {
    playMeadow();
    // Deer 3 stands 10 m right and 26 m ahead of the start, its body 0.85 m up.
    look->rotationX = 21.04f;
    look->rotationY = -1.55f;
    w.frames(40);
    const CreatureHealth& deer = health("Deer 3");
    // Three fingers: the stick barely pushed sideways and back (inside its dead zone), aim held, then fire.
    down(1, {320.f, 760.f});
    move(1, {325.f, 762.f});
    down(2, button(TouchButton::Aim));
    w.frames(30);
    EXPECT_TRUE(vitals->zoomed);
    EXPECT_EQ(input->moveX, 0.f) << "a resting thumb does not creep";
    down(3, button(TouchButton::Fire));
    w.frames(2);
    EXPECT_TRUE(deer.dead());
    EXPECT_FALSE(health("Deer 2").dead());
    EXPECT_EQ(inventory->shotCount, 1);
    up(3);
    up(2);
    up(1);
    w.frames(2);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(input->zoomHold);
}

// A tap of the view button switches the view; a hold in third person orbits and, let go, keeps the view;
// a tap there returns to first person.
TEST_F(TouchInLevel, TheCameraButtonTapSwitchesTheViewAndAHoldOrbits) {
    playMeadow();
    const Vec2 view = button(TouchButton::Camera);
    down(4, view);
    w.frames(5);
    up(4);
    w.frames(30);
    ASSERT_TRUE(camera->thirdPersonActive) << "a tap switched to third person";
    down(4, view);
    w.frames(40);
    EXPECT_TRUE(camera->rotating) << "held past 0.2 s, the camera orbits";
    up(4);
    w.frames(60);
    EXPECT_TRUE(camera->thirdPersonActive) << "a hold is no tap";
    EXPECT_FALSE(camera->rotating);
    down(4, view);
    w.frames(3);
    up(4);
    w.seconds(3);
    EXPECT_FALSE(camera->thirdPersonActive) << "a tap in third person returned to first";
}

// In third person two fingers on the right half zoom: spread apart or dragged up together the camera comes
// closer, pinched or dragged down it goes away; the pinch's hold of the toggle is never a tap.
TEST_F(TouchInLevel, APinchOrATwoFingerDragZoomsTheThirdPersonCamera) {
    playMeadow();
    down(4, button(TouchButton::Camera));
    w.frames(2);
    up(4);
    w.frames(60);
    ASSERT_TRUE(camera->thirdPersonActive);
    const auto pinch = [&](Vec2 a0, Vec2 b0, Vec2 a1, Vec2 b1) {
        down(5, a0);
        down(6, b0);
        w.frames(25);  // past the orbit's 0.2 s
        move(5, a1);
        move(6, b1);
        w.frames(2);
        up(5);
        up(6);
        w.frames(60);
    };
    const float far = camera->zoomDistance;
    // 300 units more spread: 0.6 of the axis, 3 m closer.
    pinch({1000.f, 450.f}, {1250.f, 450.f}, {900.f, 450.f}, {1450.f, 450.f});
    EXPECT_NEAR(camera->zoomDistance, std::max(camera->minZoom, far - 3.f), 1e-3f);
    EXPECT_TRUE(camera->thirdPersonActive) << "the pinch's hold was no tap";
    const float near = camera->zoomDistance;
    // Both dragged down 250 units: half an axis unit the other way.
    pinch({1000.f, 380.f}, {1250.f, 380.f}, {1000.f, 630.f}, {1250.f, 630.f});
    EXPECT_NEAR(camera->zoomDistance, std::min(camera->maxZoom, near + 2.5f), 1e-3f);
    EXPECT_TRUE(camera->thirdPersonActive);
    EXPECT_EQ(TouchAxes::GetAxis("Mouse Scroll Wheel"), 0.f) << "the axis is back at rest";
}

// Out of play (the pause card up) the controls take no finger, and the UI takes them all (its buttons and
// sliders); a finger that held the stick when play stopped is ignored until it lifts, even once play is back.
TEST_F(TouchInLevel, OutOfPlayOnlyTheUiTakesFingers) {
    playMeadow();
    down(1, {320.f, 760.f});
    move(1, {320.f, 600.f});
    tapWidget("PauseButton");
    w.frames(2);
    ASSERT_EQ(w.engine().time().timeScale, 0.f);
    EXPECT_EQ(input->moveY, 0.f);
    down(2, button(TouchButton::Jump));
    down(3, {1300.f, 500.f});
    move(3, {1500.f, 500.f});
    const float yaw = look->rotationX;
    w.frames(2);
    EXPECT_FALSE(input->jumpDown);
    EXPECT_EQ(look->rotationX, yaw);
    up(2);
    up(3);
    // The pause's settings: a finger drags the look sensitivity's slider as the mouse would.
    tapWidget("PauseSettingsButton");
    w.frames(2);
    const UiRect slider = rectOf("SensitivitySlider");
    down(4, {slider.x + 0.25f * slider.width, slider.centre().y});
    EXPECT_NEAR(named("SensitivitySlider").getComponent<Slider>()->value(), 0.25f, 1e-3f);
    move(4, {slider.x + 0.8f * slider.width, slider.centre().y + 40.f});
    up(4);
    EXPECT_NEAR(named("SensitivitySlider").getComponent<Slider>()->value(), 0.8f, 1e-3f);
    tapWidget("PauseSettingsCloseButton");
    w.frames(2);
    tapWidget("PauseResumeButton");
    w.frames(2);
    ASSERT_GT(w.engine().time().timeScale, 0.f);
    move(1, {320.f, 500.f});
    w.frames(2);
    EXPECT_EQ(input->moveY, 0.f) << "the finger from before the pause is ignored";
    up(1);
}

// Laid out for every shape of screen a phone or a window gives, the controls stay on the canvas, clear of
// each other and of the HUD (its counter, its target's picture, its buttons), and their labels readable.
TEST_F(TouchInLevel, TheControlsStayClearOfTheHudAndEachOtherAtEveryShape) {
    playMeadow();
    // Window pixels: a small phone, a large phone, a 16:9 window, a 4:3 tablet.
    const Vec2 screens[] = {{915.f, 412.f}, {2400.f, 1080.f}, {1280.f, 720.f}, {1024.f, 768.f}};
    for (const Vec2 screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const Vec2 canvas = UiLayout::canvasFor(screen);
        ui.resolve(w.engine(), canvas);
        const TouchLayout layout = TouchLayout::forCanvas(canvas);
        const auto hudRect = [&](const char* name) {
            const UiElement* e = ui.find(named(name));
            EXPECT_TRUE(e) << name;
            return e ? e->rect : UiRect{};
        };
        // At least 12 pixels tall where a pixel is a CSS pixel of the phone.
        EXPECT_GE(TouchLayout::kLabelSize * UiLayout::scaleFor(screen), 12.f);
        const auto clear = [](Vec2 c, float r, const UiRect& rect) {
            const Vec2 nearest{std::clamp(c.x, rect.x, rect.x + rect.width),
                               std::clamp(c.y, rect.y, rect.y + rect.height)};
            return glm::length(c - nearest) > r;
        };
        for (const TouchButtonPlace& b : layout.buttons) {
            SCOPED_TRACE(std::string(b.name));
            EXPECT_TRUE(b.centre.x - b.radius >= 0.f && b.centre.y - b.radius >= 0.f &&
                        b.centre.x + b.radius <= canvas.x && b.centre.y + b.radius <= canvas.y);
            EXPECT_GE(b.centre.x, canvas.x * 0.5f) << "on the right thumb's half";
            for (const char* hud :
                 {"PauseButton", "SwitchWeaponButton", "HuntTipButton", "PreyCounter", "TargetPicture"})
                EXPECT_TRUE(clear(b.centre, b.radius, hudRect(hud))) << hud;
            // The box of rounds the window draws over the Switch Weapon button.
            EXPECT_TRUE(clear(b.centre, b.radius, {canvas.x - 400.f, canvas.y - 298.f, 360.f, 150.f}))
                << "rounds";
            for (const TouchButtonPlace& other : layout.buttons) {
                if (&other != &b) {
                    EXPECT_GT(glm::length(other.centre - b.centre), other.radius + b.radius) << other.name;
                }
            }
        }
        for (const char* hud : {"HuntTipButton", "PreyCounter", "TargetPicture"})
            EXPECT_TRUE(clear(layout.stickHome, layout.stickRadius, hudRect(hud))) << hud;
    }
}

// ---------------------------------------------------------------- the script commands

TEST(TouchCommands, BadLinesAreRefusedWithTheirReason) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"down 1 100",
         "'touch' takes down ID X Y, move ID X Y, up ID, or nothing (the listing), got 'down 1 100'"},
        {"tap 1", "'touch' takes down ID X Y, move ID X Y, up ID, or nothing (the listing), got 'tap 1'"},
        {"up 1 2", "'touch' takes down ID X Y, move ID X Y, up ID, or nothing (the listing), got 'up 1 2'"},
        {"down -1 0 0", "'touch down': the finger's id is a whole number from 0 to 1000000000, got '-1'"},
        {"move 1.5 0 0", "'touch move': the finger's id is a whole number from 0 to 1000000000, got '1.5'"},
        {"down 1 nan 3", "'touch down': X and Y are canvas units from -100000 to 100000, got 'nan 3'"},
        {"down 1 5 1e9", "'touch down': X and Y are canvas units from -100000 to 100000, got '5 1e9'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TouchLine line;
        const auto error = app::parseTouchLine(c.line, line);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, c.error);
    }
    TouchLine line;
    EXPECT_FALSE(app::parseTouchLine("  move 7   -20 1080.5 ", line));
    EXPECT_EQ(line.kind, TouchLine::Kind::Move);
    EXPECT_EQ(line.id, 7);
    EXPECT_EQ(line.at, (Vec2{-20.f, 1080.5f}));
}

// Through the hunt command: a script's fingers, the listing, and a bad line named by its number before
// anything plays.
TEST(TouchCommands, AScriptTouchesTheLevelAndListsTheControls) {
    const TempDir dir;
    const HuntRun run = runHuntScript(
        dir.path(), "",
        "frames 2\npress PrivacyAcceptButton\nwait 6.5\npress Mode1Level1Button\nwait 9\n"
        "touch\ntouch down 1 960 1000\ntouch up 1\n"  // the briefing's card takes it; its OK is elsewhere
        "press BriefingOkButton\nframes 2\n"
        "touch down 1 320 760\ntouch move 1 320 600\ntouch down 2 1650 680\ntouch\nframes 1\ntouch up 2\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(" touch controls hidden, not in play, first person\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(" touch controls shown, in play, first person\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" touch stick 0.00 0.94 from (320, 760), sprinting\n"), std::string::npos);
    EXPECT_NE(run.out.find(" touch held: fire\n"), std::string::npos);
    EXPECT_NE(run.out.find(" touch finger 1 stick at (320, 600)\n"), std::string::npos);
    EXPECT_NE(run.out.find(" touch finger 2 button at (1650, 680) on fire\n"), std::string::npos);

    const HuntRun bad = runHuntScript(dir.path(), "", "frames 2\ntouch down 1 2\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.out.find(":2: 'touch' takes down ID X Y"), std::string::npos) << bad.out;
}

// The use button in River Bend: the warden in front, within reach, hears it and follows.
TEST(TouchCommands, TheUseButtonUsesTheNpcInFront) {
    const TempDir dir;
    const HuntRun run =
        runHuntScript(dir.path(), "",
                      "frames 1\npress PrivacyAcceptButton\nwait 6.1\npress Mode2Level1Button\n"
                      "wait 9\npress BriefingOkButton\nwait 1\n"
                      "teleport -30 -12\nface Warden\nframes 5\n"
                      "touch down 1 1180 660\ntouch up 1\nframes 3\nnpc Warden\n");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find(" npc Warden guard (-32.00, 0.00, -12.00) follow yes"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("(last \"Warden: Right behind you\")"), std::string::npos);
}

// A session played with fingers is recorded as what they did (the player's input, the HUD's presses), and
// replays without them to the same log, listings and store.
TEST(TouchCommands, ATouchedSessionRecordedReplaysToTheSameLogAndStore) {
    const TempDir dir;
    const std::filesystem::path recording = dir.path() / "touched.hunt";
    const std::string script =
        "frames 2\npress PrivacyAcceptButton\nwait 6.5\npress Mode1Level1Button\nwait 9\n"
        "press BriefingOkButton\nframes 30\n"
        "touch down 1 320 760\ntouch move 1 300 560\nframes 40\n"  // sprint ahead, a little left
        "touch down 2 1300 500\ntouch move 2 1340 520\nframes 1\ntouch move 2 1400 520\nframes 10\n"
        "touch down 3 1650 680\nframes 2\ntouch up 3\n"             // a shot
        "touch down 4 1450 250\nframes 3\ntouch up 4\nframes 40\n"  // the view to third person
        "touch down 5 1500 600\nframes 20\ntouch move 5 1700 600\nframes 10\ntouch up 5\ntouch up 2\n"
        "touch up 1\nframes 20\nbody\ncamera\nweapons\n"
        "touch down 6 1760 82\ntouch up 6\nframes 5\nui\n";  // Pause, tapped
    std::filesystem::create_directories(dir.path() / "played");
    const HuntRun played =
        runHuntScript(dir.path() / "played", "--record '" + recording.string() + "'", script);
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string recorded = fileBytes(recording);
    EXPECT_EQ(recorded.find("touch"), std::string::npos) << "the fingers are not in the recording";
    EXPECT_NE(recorded.find("\npress PauseButton\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" fire"), std::string::npos);
    EXPECT_NE(played.out.find("ui panel PausePanel"), std::string::npos) << played.out;

    std::filesystem::create_directories(dir.path() / "replayed");
    std::ofstream(dir.path() / "replayed" / "script.hunt") << recorded;
    const HuntRun replayed =
        runHunt("--data-dir '" + (dir.path() / "replayed" / "data").string() + "' run '" +
                (dir.path() / "replayed" / "script.hunt").string() + "' 2>&1");
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(fileBytes(dir.path() / "replayed" / "data" / "prefs.json"),
              fileBytes(dir.path() / "played" / "prefs.json"));

    // A recording that holds fingers was not made by a recorder: it is refused whole.
    std::ofstream(dir.path() / "replayed" / "fingers.hunt") << recorded << "touch down 1 300 700\n";
    const HuntRun refused = runHunt("run '" + (dir.path() / "replayed" / "fingers.hunt").string() + "' 2>&1");
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(
        refused.out.find("'touch' drives the touch controls as the player's fingers would, which a replay "
                         "never does; this recording is refused whole"),
        std::string::npos)
        << refused.out;
}

}  // namespace
}  // namespace hunt::test
