// The camera controller's first-person half: the toggle, the follow and its smoothing times, the head
// offsets and bob, the landing dip, and a scene that lacks a piece.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "view/view_rig.h"

namespace hunt::test {
namespace {

TEST(CameraControl, ClampAngleWrapsByTheRemainderThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // 400 leaves a remainder of 40. -400 leaves -40, which the range [-360, 360] keeps and the
    // range [-25, 85] raises to -25. 100 and 30 are under a full turn, so only the clamp can
    // change them.
    for (const Case& c :
         {Case{400.f, -360.f, 360.f, 40.f}, Case{-400.f, -25.f, 85.f, -25.f}, Case{100.f, -25.f, 85.f, 85.f},
          Case{-400.f, -360.f, 360.f, -40.f}, Case{30.f, -25.f, 85.f, 30.f}}) {
        SCOPED_TRACE(std::to_string(c.angle) + " in [" + std::to_string(c.min) + ", " +
                     std::to_string(c.max) + "]");
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// The press alone makes the switch, within one frame. The release comes in a frame of its own, and
// must neither leave third person nor start the eased return that tpSwitching marks.
TEST(CameraControl, APressInFirstPersonSwitchesAtOnceAndItsReleaseDoesNotSwitchBack) {
    ViewWorld w;
    w.rig.input->pressToggleCamera();
    w.frames(1);
    EXPECT_TRUE(w.rig.control->thirdPersonActive);
    w.rig.input->releaseToggleCamera();
    w.frames(1);
    EXPECT_TRUE(w.rig.control->thirdPersonActive);
    EXPECT_FALSE(w.rig.control->tpSwitching);
}

TEST(CameraControl, InThirdPersonAShortTapReturnsAHoldOrbitsAndALongHoldStays) {
    struct Case {
        const char* name;
        int heldFrames;
        bool zoomed;
        bool rotatingWhileHeld;
        bool returns;
    };
    // 30 frames of 1/60 s is the tap window; a hold past 0.2 s orbits unless aiming down sights.
    for (const Case& c : {Case{"tap", 2, false, false, true},
                          Case{"hold past 0.2 s, inside the window", 20, false, true, true},
                          Case{"hold past the window", 40, false, true, false},
                          Case{"hold while aiming", 20, true, false, true}}) {
        SCOPED_TRACE(c.name);
        ViewWorld w;
        // The toggle must already have entered third person, because a press made in first person
        // switches at once however long it is held.
        w.tapToggle();
        ASSERT_TRUE(w.rig.control->thirdPersonActive);
        w.frames(5);
        w.rig.vitals->zoomed = c.zoomed;
        w.rig.input->pressToggleCamera();
        w.frames(c.heldFrames);
        // 20 frames are 0.33 s, past the 0.2 s where orbiting starts but inside the 0.5 s tap
        // window, so that case both orbits and returns. Aiming suppresses the orbit only, not the
        // return.
        EXPECT_EQ(w.rig.control->rotating, c.rotatingWhileHeld);
        w.rig.input->releaseToggleCamera();
        w.frames(1);
        EXPECT_FALSE(w.rig.control->rotating);
        EXPECT_EQ(w.rig.control->tpSwitching, c.returns);
    }
}

TEST(CameraControl, TheToggleIsIgnoredWhenThirdPersonIsNotAllowed) {
    // The flag is changed on the built rig before the scene starts, so the controller never runs
    // with the toggle allowed.
    ViewWorld w([](ViewRig& r) { r.control->allowThirdPerson = false; });
    w.tapToggle();
    EXPECT_FALSE(w.rig.control->thirdPersonActive);
}

TEST(CameraControl, FirstPersonHeadSitsAtEyeHeightShiftedByLeanAndBob) {
    ViewWorld w([](ViewRig& r) {
        r.motor->setEnabled(false);  // the test plays the motor's part
        r.motor->midPos = 1.6f;
        r.motor->leanPos = 0.3f;
        r.animator->camPosAnim = Vec2{0.1f, 0.05f};
        r.aim->camPositionBobAmt = Vec2{2.f, 2.f};
    });
    w.rig.player->transform().setPositionAndRotation(Vec3{5.f, 0.f, 2.f}, euler(0.f, 90.f, 0.f));
    w.rig.look->rotationX = 90.f;  // the body keeps facing +x
    // Three seconds let the smoothed follow settle on the moved player, so the checks below see
    // the final offsets and not the way there.
    w.seconds(3);
    // Right of a body facing +x is -z: lean 0.3 and bob 0.1 x 2 to the right, eye 1.6 + 0.05 x 2 up.
    const Vec3 p = w.rig.camera->transform().position();
    EXPECT_NEAR(p.x, 5.f, 1e-3f);
    EXPECT_NEAR(p.y, 1.7f, 1e-3f);
    EXPECT_NEAR(p.z, 2.f - 0.5f, 1e-3f);
    // Pivot and camera must coincide: the head offsets move the pivot as well, and do not push the
    // camera away from it.
    EXPECT_NEAR(distance(w.rig.pivot->transform().position(), p), 0.f, 1e-4f);
}

TEST(CameraControl, TheFollowLagsBehindAMovingPlayerAndCatchesUp) {
    ViewWorld w;
    w.seconds(2);
    w.rig.input->moveY = 1.f;
    w.seconds(1);
    // moveY carries the player along +z, so a follow point that trails behind gives a positive
    // difference. The lower bound shows that smoothing is at work, the upper one that the follow
    // keeps up.
    const float lag = w.rig.player->transform().position().z - w.rig.control->tempLerpPos.z;
    EXPECT_GT(lag, 0.05f);
    EXPECT_LT(lag, 1.f);
    w.rig.input->moveY = 0.f;
    w.seconds(1);
    EXPECT_NEAR(w.rig.control->tempLerpPos.z, w.rig.player->transform().position().z, 1e-3f);
}

TEST(CameraControl, AfterATeleportTheFollowIsRigidAndTheWeaponDoesNotDipFor075Seconds) {
    ViewWorld w;
    w.seconds(2);
    // 0.075 is the settled smoothing time. Checking it first proves that the zero further down
    // comes from the teleport and not from a controller still starting up.
    ASSERT_FLOAT_EQ(w.rig.control->lerpSpeedAmt, 0.075f);
    w.rig.motor->fallingDistance = 3.f;  // airborne long enough for the next touch-down to dip
    w.frames(60);
    w.rig.control->movingTime = w.now();  // the kit's teleport
    w.rig.motor->fallingDistance = 0.f;
    w.frames(1);
    // A smoothing time of zero makes the follow rigid. The touch-down still starts a dip, seen in
    // the negative gunDown, but it is not handed on to the weapon's jumpAmt.
    EXPECT_FLOAT_EQ(w.rig.control->lerpSpeedAmt, 0.f);
    EXPECT_LT(w.rig.control->gunDown, 0.f);
    EXPECT_FLOAT_EQ(w.rig.aim->jumpAmt, 0.f);
    // Counted from the teleport stamp, one frame and 0.7 s make 0.717 s, still inside the 0.75 s
    // window. The next 0.1 s leads to 0.817 s, just past it.
    w.seconds(0.7);
    EXPECT_FLOAT_EQ(w.rig.control->lerpSpeedAmt, 0.f);
    w.seconds(0.1);
    EXPECT_GT(w.rig.control->lerpSpeedAmt, 0.f);
}

TEST(CameraControl, OutOfItsNormalParentTheSmoothingTimeMovesTowardAHundredthAndBack) {
    ViewWorld w([](ViewRig& r) { r.vitals->detachFromRoot = true; });
    w.seconds(2);
    ASSERT_FLOAT_EQ(w.rig.control->lerpSpeedAmt, 0.075f);
    GameObject& carrier = w.object("Carrier");
    w.rig.player->transform().setParent(&carrier.transform());
    w.frames(2);
    // A rate of 1 per second of frame time.
    EXPECT_NEAR(w.rig.control->lerpSpeedAmt, 0.075f - 2.f / 60.f, 1e-5f);
    w.frames(5);
    // About 0.042 was left after two frames, and five more at 1/60 each would take off 0.083, so
    // the value must stop at 0.01 and not reach zero.
    EXPECT_FLOAT_EQ(w.rig.control->lerpSpeedAmt, 0.01f);
    w.rig.player->transform().setParent(nullptr);
    w.frames(1);
    // Without the carrier the value climbs back at the same rate instead of jumping to 0.075: one
    // frame gives 0.01 + 0.0167 = 0.0267.
    EXPECT_NEAR(w.rig.control->lerpSpeedAmt, 0.01f + 1.f / 60.f, 1e-5f);
}

TEST(CameraControl, TheHeadRollsWithStrafeAndLeanAndRelaxesWhenTheyStop) {
    ViewWorld w;
    w.seconds(2);
    w.rig.input->leanRightHold = true;
    w.frames(30);
    // A roll of -3 degrees can also be expressed as 357, so the angle is wrapped before its sign
    // and size are compared.
    const float rolled = wrapAngle(w.rig.camera->transform().localEulerAngles().z);
    EXPECT_LT(rolled, -0.5f);  // a lean to the right rolls the view clockwise
    EXPECT_GT(rolled, -10.f);  // and the relax keeps it bounded
    w.rig.input->leanRightHold = false;
    w.frames(60);
    EXPECT_NEAR(wrapAngle(w.rig.camera->transform().localEulerAngles().z), 0.f, 1e-2f);
}

TEST(CameraControl, TheLandingDipGoesDownThenBackUpOverLandTime) {
    struct Case {
        const char* name;
        double fixedStep;
        float stepPerFrame;
        float lowest;  // after the first half of the 0.35 s dip: 11 frames of 1/60 s, or one capped step
    };
    // Half the dip is 0.175 s. At 60 frames a second the steps at 0/60 to 10/60 s fall inside it,
    // which makes eleven. A 0.2 s frame is past the half after its first step, and that step is
    // capped at 0.1.
    for (const Case& c : {Case{"60 frames a second", 1.0 / 60.0, 1.f / 60.f, -11.f / 60.f},
                          Case{"slow frames of 0.2 s", 0.2, 0.1f, -0.1f}}) {
        SCOPED_TRACE(c.name);
        EngineConfig config;
        config.fixedStep = c.fixedStep;
        ViewWorld w({}, config);
        w.seconds(2);
        EXPECT_FLOAT_EQ(w.rig.control->landValue, 0.f);
        // One frame with jumping set and the next with it cleared is what the controller takes for
        // a touch-down.
        w.rig.motor->jumping = true;
        w.frames(1);
        w.rig.motor->jumping = false;
        w.frames(1);  // touch-down frame: the first step down
        EXPECT_NEAR(w.rig.control->landValue, -c.stepPerFrame, 1e-4f);
        // Unless the player is aiming, the weapon takes 0.3 of the dip: a first step of 1/60
        // lowers it by 0.005.
        EXPECT_NEAR(w.rig.control->gunDown, -c.stepPerFrame * 0.3f, 1e-4f);
        float lowest = w.rig.control->landValue;
        // The loop samples every frame of the dip to find its lowest point. The limit of 60 passes
        // ends it even if the clock or landStartTime misbehaves.
        for (int i = 0; i < 60 && w.now() < w.rig.control->landStartTime + 0.35f; ++i) {
            w.frames(1);
            lowest = std::min(lowest, w.rig.control->landValue);
        }
        EXPECT_NEAR(lowest, c.lowest, 1e-4f);
        w.frames(1);
        EXPECT_FLOAT_EQ(w.rig.control->landValue, 0.f);
        EXPECT_FLOAT_EQ(w.rig.aim->jumpAmt, 0.f);
    }
}

TEST(CameraControl, WhilePausedTheCameraStaysButTheDipStillDrivesTheWeapon) {
    ViewWorld w;
    w.seconds(2);
    const Vec3 before = w.rig.camera->transform().position();
    // Frames still run at a time scale of zero, so components are updated while game time stands
    // still.
    w.time().timeScale = 0.f;
    w.rig.motor->setEnabled(false);  // the test plays the motor's part
    w.rig.motor->midPos = 0.5f;      // would lower the head, were the view running
    w.rig.control->landValue = -0.2f;
    w.rig.control->landStartTime = w.now();  // inside a dip, frozen in time
    w.frames(10);
    EXPECT_EQ(w.rig.camera->transform().position(), before);
    // With no game time passing, landValue stays at -0.2 and the weapon offset holds at -0.06.
    // Aiming swaps the factor 0.3 for 0.1, which gives -0.02 below.
    EXPECT_FLOAT_EQ(w.rig.control->gunDown, -0.2f * 0.3f);
    w.rig.vitals->zoomed = true;
    w.frames(1);
    EXPECT_FLOAT_EQ(w.rig.control->gunDown, -0.2f * 0.1f);
    EXPECT_FLOAT_EQ(w.rig.aim->jumpAmt, -0.2f * 0.1f);
    w.time().timeScale = 1.f;
    w.frames(10);
    // The lowered midPos takes effect once time runs again, which shows that the pause was what
    // held the camera still before.
    EXPECT_LT(w.rig.camera->transform().position().y, before.y);
}

TEST(CameraControl, AMissingKitPieceIsNamedOnceAndTheViewIsLeftAlone) {
    struct Case {
        const char* message;
        // Two hooks are needed: remove clears references on the finished rig, while parts runs
        // before the build, so that a component is never added at all.
        std::function<void(ViewRig&)> remove;
        std::function<void(ViewRig&)> parts;
    };
    const Case cases[] = {
        {"CameraControl: no player object; the camera stays where it is.",
         [](ViewRig& r) { r.control->playerObj.reset(); },
         {}},
        {"CameraControl: no weapon object on the PlayerVitals; the camera stays where it is.",
         [](ViewRig& r) { r.vitals->weaponObj.reset(); },
         {}},
        {"CameraControl: no PlayerMotor on the player object; the camera stays where it is.",
         {},
         [](ViewRig& r) { r.withMotor = false; }},
        {"CameraControl: no LookController on the look pivot; the camera stays where it is.",
         {},
         [](ViewRig& r) { r.withLook = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ViewWorld w(c.remove, {}, c.parts);
        const Vec3 before = w.rig.camera->transform().position();
        w.frames(30);
        // The constructor's frame and these 30 have all met the missing piece, yet the message may
        // appear only once.
        EXPECT_EQ(w.log().count(c.message), 1);
        EXPECT_EQ(w.rig.camera->transform().position(), before);
    }
}

TEST(CameraControl, NpcsFindThePlayerAndItsWeaponOnTheMainCamera) {
    ViewWorld w;
    Camera* main = Camera::main(w.engine());
    ASSERT_NE(main, nullptr);
    CameraControl* control = main->getComponent<CameraControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->playerObj.get(), w.rig.player);
    // The rig sets the weapon object on the vitals only, so the controller must have taken it over
    // from there for this to hold.
    EXPECT_EQ(control->weaponObj.get(), w.rig.weapon);
}

}  // namespace
}  // namespace hunt::test
