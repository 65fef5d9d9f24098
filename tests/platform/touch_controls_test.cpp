// The touch controls' own rules, without a game: the stick's value, dead zone and sprint; presses counted
// once and holds held; which finger does what when several are down; the pinch's zoom and its hold of the
// camera toggle, timed so that it is never a tap. The controls in the real level are in
// tests/app/touch_commands_test.cpp.

#include "platform/touch.h"

#include <gtest/gtest.h>

namespace hunt::test {
namespace {

class TouchControlsTest : public ::testing::Test {
  protected:
    TouchControls controls;
    TouchContext context;
    int frame = 0;

    void SetUp() override {
        context.inPlay = true;
        controls.setCanvas({1920.f, 1080.f});
    }
    // One frame of 1/60 s later: what the controls hand the player.
    TouchIntent next() {
        context.now = ++frame / 60.0;
        return controls.frame(context);
    }
    Vec2 button(TouchButton b) const { return controls.layout().place(b).centre; }
};

TEST_F(TouchControlsTest, TheStickGivesItsOffsetWithinItsTravelAndSprintsAtTheRim) {
    const struct {
        Vec2 offset;  // canvas units from where the thumb landed
        Vec2 value;   // x right, y forward
        bool sprint;
    } cases[] = {
        {{0.f, 0.f}, {0.f, 0.f}, false},
        {{6.f, -8.f}, {0.f, 0.f}, false},  // 10 units: inside the dead zone
        {{0.f, -85.f}, {0.f, 0.5f}, false},
        {{85.f, 0.f}, {0.5f, 0.f}, false},
        {{0.f, -160.f}, {0.f, 160.f / 170.f}, true},
        {{0.f, -400.f}, {0.f, 1.f}, true},  // past the rim: held on it
        {{300.f, 400.f}, {0.6f, -0.8f}, true},
    };
    const Vec2 landed{400.f, 700.f};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        controls.down(1, landed, context);
        controls.move(1, landed + c.offset, context);
        const TouchIntent i = next();
        EXPECT_NEAR(i.moveX, c.value.x, 1e-5f);
        EXPECT_NEAR(i.moveY, c.value.y, 1e-5f);
        EXPECT_EQ(i.sprint, c.sprint);
        EXPECT_EQ(i.look, Vec2{0.f}) << "the stick never looks";
        controls.up(1, landed + c.offset, context);
        EXPECT_EQ(next(), TouchIntent{}) << "let go, the stick rests";
    }
}

TEST_F(TouchControlsTest, APressCountsOnceAndAHoldLastsAsLongAsItsFinger) {
    controls.down(1, button(TouchButton::Jump), context);
    controls.down(2, button(TouchButton::Aim), context);
    controls.down(3, button(TouchButton::Fire), context);
    TouchIntent i = next();
    EXPECT_TRUE(i.jump && i.fire && i.fireHeld && i.aim);
    i = next();
    EXPECT_FALSE(i.jump || i.fire);
    EXPECT_TRUE(i.fireHeld && i.aim) << "held while the fingers stay";
    // The fire finger's drag aims the view as it shoots.
    controls.move(3, button(TouchButton::Fire) + Vec2{-40.f, 25.f}, context);
    i = next();
    EXPECT_EQ(i.look, (Vec2{-40.f, 25.f}));
    controls.up(2, button(TouchButton::Aim), context);
    controls.up(3, button(TouchButton::Fire), context);
    i = next();
    EXPECT_FALSE(i.fireHeld || i.aim);
    // A press and its release between two frames still counts, once.
    controls.down(4, button(TouchButton::Use), context);
    controls.up(4, button(TouchButton::Use), context);
    EXPECT_TRUE(next().use);
    EXPECT_FALSE(next().use);
}

TEST_F(TouchControlsTest, EachFingerKeepsWhatItFirstTouched) {
    controls.down(1, {400.f, 700.f}, context);   // the stick
    controls.down(2, {1300.f, 500.f}, context);  // look
    controls.down(3, {600.f, 500.f}, context);   // a second thumb on the left: nothing
    controls.down(4, {1100.f, 850.f}, context);  // a second look finger in first person: nothing
    controls.move(1, {400.f, 600.f}, context);
    controls.move(2, {1350.f, 500.f}, context);
    controls.move(3, {900.f, 200.f}, context);
    controls.move(4, {1000.f, 850.f}, context);
    // The look finger slides over a button: it still looks, and presses nothing.
    controls.move(2, button(TouchButton::Reload), context);
    const TouchIntent i = next();
    EXPECT_NEAR(i.moveY, 100.f / 170.f, 1e-5f);
    EXPECT_EQ(i.look, button(TouchButton::Reload) - (Vec2{1300.f, 500.f}));
    EXPECT_FALSE(i.reload);
    EXPECT_EQ(controls.finger(3)->role, TouchControls::Role::Ignored);
    EXPECT_EQ(controls.finger(4)->role, TouchControls::Role::Ignored);
    EXPECT_EQ(controls.stickBase(), (Vec2{400.f, 700.f})) << "the stick's base is where the thumb landed";
    // Play stops: everything lets go, and the fingers stay ignored until they lift.
    context.inPlay = false;
    EXPECT_EQ(next(), TouchIntent{});
    context.inPlay = true;
    controls.move(1, {400.f, 500.f}, context);
    EXPECT_EQ(next(), TouchIntent{});
    EXPECT_FALSE(controls.shown(TouchContext{})) << "not drawn out of play";
    EXPECT_TRUE(controls.shown(context));
}

// The pinch holds the camera toggle from its start; its zoom counts once the camera orbits (0.3 s), and the
// hold outlasts both 0.7 s and 32 frames, so that letting go is never a tap.
TEST_F(TouchControlsTest, APinchHoldsTheToggleAndZoomsOnceTheCameraOrbits) {
    context.thirdPerson = true;
    controls.down(1, {1000.f, 450.f}, context);
    controls.down(2, {1250.f, 450.f}, context);
    EXPECT_TRUE(controls.pinching());
    controls.move(2, {1350.f, 450.f}, context);  // spread by 100: 0.2 of the axis
    float zoomed = 0.f;
    int firstZoomFrame = -1;
    for (int f = 1; f <= 20; ++f) {
        const TouchIntent i = next();
        EXPECT_TRUE(i.toggleCameraHeld);
        if (i.scroll != 0.f && firstZoomFrame < 0) firstZoomFrame = frame;
        zoomed += i.scroll;
    }
    EXPECT_NEAR(zoomed, 0.2f, 1e-5f);
    EXPECT_NEAR(firstZoomFrame, 18, 1) << "at 0.3 s";
    // Both dragged up 50 together (closer by 0.1), then let go at once.
    controls.move(1, {1000.f, 400.f}, context);
    controls.move(2, {1350.f, 400.f}, context);
    EXPECT_NEAR(next().scroll, 0.1f, 1e-5f);
    controls.up(1, {1000.f, 400.f}, context);
    controls.up(2, {1350.f, 400.f}, context);
    int heldFrames = frame;
    while (next().toggleCameraHeld)
        heldFrames = frame;
    EXPECT_NEAR(heldFrames, 41, 1) << "until 0.7 s after the pinch started";
    // Slow frames (20 a second), each asked twice (a front end between two frames): 0.7 s goes by in 14
    // frames, and the hold lasts on until the 32nd.
    controls.down(3, {1000.f, 450.f}, context);
    controls.down(4, {1250.f, 450.f}, context);
    controls.up(3, {1000.f, 450.f}, context);
    controls.up(4, {1250.f, 450.f}, context);
    int slowFrames = 0;
    for (bool held = true; held && slowFrames < 100;) {
        ++slowFrames;
        context.now += 0.05;
        controls.frame(context);
        held = controls.frame(context).toggleCameraHeld;
    }
    EXPECT_EQ(slowFrames, 32);
}

}  // namespace
}  // namespace hunt::test
