// The player's body in the real levels: it walks the ground, stops at a trunk and slides along a fence, steps
// over a log but not onto a rock, jumps onto the rock but not over the fence, walks off a hay bale and lands
// with the camera's dip; crouching, lying down and standing up again, sprinting until out of breath, and
// leaning out only as far as a wall allows. Slopes on a small ramp world.

#include "support/level_player.h"

namespace hunt::test {
namespace {

class PlayerMotorTest : public LevelPlayer {
  protected:
    void SetUp() override {
        LevelPlayer::SetUp();
        play(0);  // the Meadow
    }
    // Walks forward and jumps once the run-up is done.
    void runAndJump(double runUp, double after) {
        input->moveY = 1.f;
        w.seconds(runUp);
        input->pressJump();
        w.seconds(after);
        input->moveY = 0.f;
    }
};

TEST_F(PlayerMotorTest, WalkingIntoTheOldOakOrADeerStopsAtItAndAFenceIsSlidAlong) {
    // The oak's trunk is 1.5 m across at (12, -4): its near face at z -4.75.
    place(12.f, -8.f, 0.f);
    walkFor(2.0);
    EXPECT_NEAR(feet().z, -4.75f - motor->capsuleRadius, 0.03f);
    EXPECT_NEAR(feet().x, 12.f, 1e-3f);
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_FALSE(motor->moving);  // pressing on, standing still
    walkFor(0.1);
    EXPECT_FALSE(motor->moving);
    // Deer 2 stands at (4, 14) facing the player: its head, half a metre out in front, is as solid as a
    // trunk.
    place(4.f, 10.f, 0.f);
    walkFor(2.0);
    EXPECT_NEAR(feet().z, 14.f - 0.5f - 0.22f - motor->capsuleRadius - motor->skinWidth, 0.01f);
    // Walking at the far fence at 45 degrees: held at its face, along it at the speed across.
    place(20.f, 31.f, 45.f);
    walkFor(1.0);
    EXPECT_NEAR(feet().z, 33.f - 0.1f - motor->capsuleRadius, 0.03f);
    EXPECT_GT(feet().x, 22.f);
}

TEST_F(PlayerMotorTest, ALowLogIsSteppedOverButTheFlatRockNeedsAJumpAndTheFenceStopsOne) {
    // The log, 0.3 m high across (24, -6), is under a step.
    place(24.f, -9.f, 0.f);
    walkFor(1.5);
    EXPECT_GT(feet().z, -5.5f);
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
    // The flat rock at (24, 6), 0.6 m high from z 4.5 to 7.5, stops a walk at its face.
    place(24.f, 0.f, 0.f);
    walkFor(1.5);
    EXPECT_NEAR(feet().z, 4.5f - motor->capsuleRadius, 0.03f);
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
    // A jump from a run-up lands on it.
    place(24.f, 0.f, 0.f);
    runAndJump(0.5, 1.2);
    EXPECT_TRUE(motor->grounded);
    EXPECT_FALSE(motor->jumping);
    EXPECT_NEAR(feet().y, 0.6f, 0.03f);
    EXPECT_GT(feet().z, 4.5f);
    // The fence, 1.5 m high at z 33, is higher than any jump: the body comes down on the near side.
    place(20.f, 30.f, 0.f);
    float highest = 0.f;
    input->moveY = 1.f;
    w.seconds(0.3);
    input->pressJump();
    for (int i = 0; i < 90; ++i) {
        w.frames(1);
        highest = std::max(highest, feet().y);
    }
    input->moveY = 0.f;
    EXPECT_GT(highest, 1.f);
    EXPECT_LT(feet().z, 33.f);
    EXPECT_NEAR(feet().y, 0.f, 0.03f);
}

TEST_F(PlayerMotorTest, WalkingOffTheHayBaleFallsAndLandsWithTheCamerasDip) {
    // The bale is 1.5 m high, 3 m across x at (-14, -8): a teleport there stands on its top.
    place(-14.f, -8.f, 90.f);
    EXPECT_NEAR(feet().y, 1.5f, 0.03f);
    EXPECT_TRUE(motor->grounded);
    float fallen = 0.f;
    float lowest = 0.f;
    bool wasAirborne = false;
    input->moveY = 1.f;
    for (int i = 0; i < 90; ++i) {
        w.frames(1);
        fallen = std::max(fallen, motor->fallingDistance);
        wasAirborne = wasAirborne || !motor->grounded;
        lowest = std::min(lowest, camera->landValue);
    }
    input->moveY = 0.f;
    EXPECT_TRUE(wasAirborne);
    EXPECT_GT(fallen, 1.25f);  // far enough for the camera to count a landing
    EXPECT_TRUE(motor->grounded);
    EXPECT_FLOAT_EQ(motor->fallingDistance, 0.f);
    EXPECT_NEAR(feet().y, groundAt(feet().x, feet().z), 0.03f);  // out on the meadow's rolling ground
    EXPECT_GT(feet().x, -12.5f);
    EXPECT_LT(lowest, -0.1f);  // the dip lowered the weapon, and has recovered since
    EXPECT_FLOAT_EQ(camera->landValue, 0.f);
}

TEST_F(PlayerMotorTest, StancesChangeTheBodyTheEyeAndTheSpeedAndStandingUpNeedsHeadroom) {
    struct Case {
        const char* name;
        bool proneButton;  // the prone toggle, else the crouch toggle
        bool crouched, prone;
        float height, eye, speed;
    };
    place(0.f, -20.f, 0.f);
    const Case cases[] = {
        {"crouch", false, true, false, 1.3f, 1.f, 2.f},
        {"prone from the crouch", true, false, true, 0.8f, 0.45f, 0.8f},
        {"crouch from prone", false, true, false, 1.3f, 1.f, 2.f},
        {"stand", false, false, false, 2.f, 1.6f, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.proneButton)
            input->pressProne();
        else
            input->pressCrouch();
        w.frames(1);
        EXPECT_EQ(motor->crouched, c.crouched);
        EXPECT_EQ(motor->prone, c.prone);
        EXPECT_FLOAT_EQ(motor->capsuleHeight, c.height);
        EXPECT_FLOAT_EQ(motor->capsule->height, c.height);
        EXPECT_FLOAT_EQ(motor->midPos, c.eye);
        const float z = feet().z;
        walkFor(1.0);
        w.seconds(0.5);  // slowing down gives back what speeding up took, and the head bob settles
        EXPECT_NEAR(feet().z - z, c.speed, 0.05f);
        // The camera's eye follows the stance down or up.
        EXPECT_NEAR(Camera::main(w.engine())->transform().position().y - motor->transform().position().y,
                    c.eye, 0.02f);
    }
    // Under a low bough a crouching body stays crouched.
    GameObject& bough = w.object("Bough");
    bough.transform().setPosition(motor->transform().position() + Vec3{0.f, 1.6f, 0.f});
    bough.addComponent<Collider>().size = Vec3{2.f, 0.2f, 2.f};
    input->pressCrouch();
    w.frames(1);
    ASSERT_TRUE(motor->crouched);
    input->pressCrouch();
    w.frames(1);
    EXPECT_TRUE(motor->crouched);
    EXPECT_FLOAT_EQ(motor->capsuleHeight, 1.3f);
}

TEST_F(PlayerMotorTest, SprintRunsFasterUntilStaminaIsSpentAndComesBackAfterARest) {
    place(-30.f, -38.f, 0.f);
    input->sprintHold = true;
    w.frames(1);
    EXPECT_TRUE(motor->sprintActive);  // ready to run, not yet spending
    EXPECT_FLOAT_EQ(motor->stamina, 1.f);
    input->moveY = 1.f;
    w.seconds(1.0);
    float z = feet().z;
    w.seconds(1.0);
    EXPECT_NEAR(feet().z - z, 7.f, 0.01f);
    EXPECT_NEAR(motor->stamina, 1.f - 2.f / 6.f, 0.01f);
    double ran = 2.0;
    for (; motor->sprintActive && ran < 10.0; ran += 1.0 / 60.0)
        w.frames(1);
    EXPECT_NEAR(ran, 6.0, 0.05);
    EXPECT_FLOAT_EQ(motor->stamina, 0.f);
    w.seconds(0.5);
    z = feet().z;
    w.seconds(1.0);
    EXPECT_NEAR(feet().z - z, 4.f, 0.01f);  // walking, still holding sprint
    EXPECT_FALSE(motor->sprintActive);
    input->moveY = 0.f;
    w.seconds(0.6);
    EXPECT_TRUE(motor->sprintActive);  // a quarter of the stamina back in two seconds
    // Crouched or aiming, there is no sprint.
    input->pressCrouch();
    w.frames(1);
    EXPECT_FALSE(motor->sprintActive);
    input->pressCrouch();
    input->zoomHold = true;
    w.frames(2);
    EXPECT_FALSE(motor->sprintActive);
}

TEST_F(PlayerMotorTest, LeaningMovesTheHeadAndStopsShortOfTheTrunkBesideIt) {
    place(0.f, -20.f, 0.f);
    input->leanLeftHold = true;
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(motor->leanAmt, -1.f);
    EXPECT_FLOAT_EQ(motor->leanPos, -motor->leanDistance);
    const Vec3 head = motor->leanObj->transform().position();
    const Vec3 body = motor->transform().position();
    EXPECT_NEAR(head.x - body.x, -motor->leanDistance, 1e-4f);
    EXPECT_NEAR(head.y - body.y, motor->midPos, 1e-4f);
    EXPECT_NEAR(Camera::main(w.engine())->transform().position().x - body.x, -motor->leanDistance, 0.01f);
    input->leanLeftHold = false;
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(motor->leanAmt, 0.f);
    EXPECT_FLOAT_EQ(motor->leanPos, 0.f);
    // Right beside the oak's west face (x 11.25), leaning right the head stops at the bark.
    const float x = 11.25f - motor->capsuleRadius - 0.05f;
    place(x, -4.f, 0.f);
    input->leanRightHold = true;
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(motor->leanAmt, 1.f);
    EXPECT_NEAR(motor->leanPos, 11.25f - motor->leanHeadRadius - motor->skinWidth - x, 0.01f);
    EXPECT_LT(motor->leanPos, motor->leanDistance);
}

// A ramp world: ground, a walkable 25-degree ramp and a 60-degree one that is a wall.
TEST(PlayerMotorSlopes, AWalkableSlopeIsClimbedAndATooSteepOneIsNot) {
    struct Case {
        const char* name;
        float slopeDeg;
        bool climbs;
    };
    for (const Case& c : {Case{"25 degrees", 25.f, true}, Case{"60 degrees", 60.f, false}}) {
        SCOPED_TRACE(c.name);
        World w;
        PlayerMotor* motor = nullptr;
        InputMap* input = nullptr;
        w.loadScene(2, [&](Engine& e) {
            GameObject& ground = e.createObject("Ground");
            ground.transform().setPosition(Vec3{0.f, -0.5f, 0.f});
            ground.addComponent<Collider>().size = Vec3{40.f, 1.f, 40.f};
            GameObject& ramp = e.createObject("Ramp");
            // A slab tipped up about x, its lower end on the ground at z 2.
            const float a = glm::radians(c.slopeDeg);
            ramp.transform().setPositionAndRotation(Vec3{0.f, 5.f * std::sin(a), 2.f + 5.f * std::cos(a)},
                                                    euler(-c.slopeDeg, 0.f, 0.f));
            ramp.addComponent<Collider>().size = Vec3{6.f, 0.2f, 10.f};
            GameObject& player = e.createObject("Player");
            input = &player.addComponent<InputMap>();
            motor = &player.addComponent<PlayerMotor>();
            Collider& capsule = player.addComponent<Collider>();
            capsule.shape = Collider::Shape::Capsule;
        });
        w.frames(2);
        input->moveY = 1.f;
        w.seconds(2.0);
        const Vec3 p = motor->transform().position();
        if (c.climbs) {
            EXPECT_GT(p.y, 1.f);
            EXPECT_TRUE(motor->grounded);
        } else {
            EXPECT_LT(p.y, 0.5f);
            EXPECT_LT(p.z, 3.f);
        }
    }
}

}  // namespace
}  // namespace hunt::test
