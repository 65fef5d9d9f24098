// The camera controller's third-person half: entry distances, the pitch and yaw limits, the zoom by the
// scroll axis, aiming down sights, the eased return, orbit and aim modes, the scoped zoom and the
// line-of-sight query.

#include <gtest/gtest.h>

#include "platform/touch.h"
#include "view/view_rig.h"

namespace hunt::test {
namespace {

// Axis values are set through static calls and would outlive the test that set them, so they are
// cleared both before and after each one.
class ThirdPerson : public ::testing::Test {
  protected:
    void SetUp() override { TouchAxes::ResetAll(); }
    void TearDown() override { TouchAxes::ResetAll(); }
};

TEST_F(ThirdPerson, EntryStartsJustBehindTheHeadAndEasesOutToTheZoomDistance) {
    struct Case {
        bool sprinting;
        float start;
    };
    for (const Case& c : {Case{true, 0.3f}, Case{false, 0.45f}}) {
        SCOPED_TRACE(c.sprinting ? "sprinting" : "walking");
        ViewWorld w;
        w.rig.input->sprintHold = c.sprinting;
        w.rig.input->pressToggleCamera();
        w.frames(1);
        CameraControl& cc = *w.rig.control;
        EXPECT_TRUE(cc.tpState);
        EXPECT_FLOAT_EQ(cc.zoomDistance, 6.5f);
        // The entry value, then one eased step toward 6.5.
        const float t = 9.f * w.time().smoothDeltaTime;
        // At a smoothed frame time of 1/60 s, t is 0.15, so walking gives 0.45 + 6.05 x 0.15 =
        // 1.3575 and sprinting 0.3 + 6.2 x 0.15 = 1.23.
        EXPECT_NEAR(cc.smoothedDistance, c.start + (6.5f - c.start) * t, 1e-4f);
        EXPECT_FALSE(w.rig.sway->enabled());
        w.rig.input->releaseToggleCamera();
        w.seconds(3);
        EXPECT_NEAR(cc.smoothedDistance, 6.5f, 0.01f);
    }
}

TEST_F(ThirdPerson, PitchIsLimitedAndYawWrapsByTheRemainder) {
    struct Case {
        float rotationX, rotationY, horizontal, vertical;
    };
    // Yaw keeps its sign and loses only whole turns: 400 becomes 40, 720 becomes 0 and -30 stays
    // -30. Pitch is clamped to between -25 and 85, so 100 and -40 end on the limits.
    for (const Case& c :
         {Case{400.f, 100.f, 40.f, 85.f}, Case{-30.f, -40.f, -30.f, -25.f}, Case{720.f, 10.f, 0.f, 10.f}}) {
        SCOPED_TRACE("look " + std::to_string(c.rotationX) + ", " + std::to_string(c.rotationY));
        ViewWorld w;
        w.tapToggle();
        w.rig.look->rotationX = c.rotationX;
        w.rig.look->rotationY = c.rotationY;
        w.frames(1);
        EXPECT_FLOAT_EQ(w.rig.control->horizontal, c.horizontal);
        EXPECT_FLOAT_EQ(w.rig.control->vertical, c.vertical);
    }
}

TEST_F(ThirdPerson, TheScrollAxisZoomsOnlyWhileTheToggleIsHeldAndStaysWithinTheLimits) {
    ViewWorld w;
    w.tapToggle();
    CameraControl& cc = *w.rig.control;
    TouchAxes::SetAxis("Mouse Scroll Wheel", 1.f);
    w.frames(5);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 6.5f);  // not held: ignored

    // The axis is cleared before the hold, or the distance would already change during the frames
    // that wait for the orbit to start.
    TouchAxes::SetAxis("Mouse Scroll Wheel", 0.f);
    w.rig.input->pressToggleCamera();
    w.frames(15);  // past 0.2 s: rotating
    ASSERT_TRUE(cc.rotating);
    TouchAxes::SetAxis("Mouse Scroll Wheel", 1.f);
    w.frames(1);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 1.5f);  // 5 units closer
    // A second step of 5 would lead to 1.5 - 5 = -3.5, so the near limit of 1.45 takes over.
    w.frames(1);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 1.45f);  // never nearer than minZoom
    TouchAxes::SetAxis("Mouse Scroll Wheel", -3.f);
    w.frames(2);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 10.f);  // nor farther than maxZoom
}

TEST_F(ThirdPerson, AimingDownSightsClosesInOnceTheWeaponIsReadyAndUnaimingRestores) {
    ViewWorld w;
    w.tapToggle();
    w.seconds(1);
    CameraControl& cc = *w.rig.control;
    // The weapon counts as ready 0.5 s after this stamp. Ten frames are only 0.17 s, so zoomState
    // is already set while the distance still waits. Another 0.5 s passes the mark.
    w.rig.inventory->switchTime = w.now();
    w.rig.handler->readyTimeAmt = 0.5f;
    w.rig.vitals->zoomed = true;
    w.frames(10);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 6.5f);
    EXPECT_TRUE(cc.zoomState);
    w.seconds(0.5);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 1.45f);
    w.rig.vitals->zoomed = false;
    w.frames(1);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 6.5f);
    EXPECT_FALSE(cc.zoomState);
}

TEST_F(ThirdPerson, ATapEasesBackToFirstPersonAndStampsTheAvatar) {
    // The avatar is added before the scene starts, so that the controller can find it and fill
    // AvatarComponent.
    ViewWorld w([](ViewRig& r) { r.player->addComponent<PlayerAvatar>(); });
    CameraControl& cc = *w.rig.control;
    ASSERT_TRUE(cc.AvatarComponent);
    w.tapToggle();
    w.rig.look->rotationX = 30.f;
    w.rig.look->rotationY = 10.f;
    w.seconds(2);
    w.tapToggle();
    ASSERT_TRUE(cc.tpSwitching);
    float lastSmoothed = cc.smoothedDistance;
    int frames = 0;
    while (cc.thirdPersonActive && frames++ < 600) {
        // The value is kept from before each frame, because the frame that ends third person also
        // resets the distance to zero. The limit of 600 frames ends the loop if the return never
        // finishes.
        lastSmoothed = cc.smoothedDistance;
        w.frames(1);
    }
    ASSERT_FALSE(cc.thirdPersonActive);
    // Had the distance been below 0.85 a frame earlier, third person would have ended then, so the
    // last value seen must be at least that.
    EXPECT_GE(lastSmoothed, 0.85f);  // it ends on the first frame below 0.65 + 0.2
    EXPECT_FLOAT_EQ(cc.smoothedDistance, 0.f);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 0.f);
    EXPECT_FLOAT_EQ(cc.currentDistance, 0.f);
    EXPECT_FALSE(cc.tpSwitching);
    EXPECT_FLOAT_EQ(cc.AvatarComponent->tpswitchTime, w.now());
    EXPECT_TRUE(cc.tpState);  // the exit runs on the next frame
    // A sway offset is planted here so that the next frame can show the exit clearing it.
    w.rig.sway->localSide = 0.3f;
    w.frames(1);
    EXPECT_FALSE(cc.tpState);
    EXPECT_TRUE(w.rig.sway->enabled());
    EXPECT_FLOAT_EQ(w.rig.sway->localSide, 0.f);
    // The angles looked at in third person carry over, so the view does not jump when first person
    // resumes.
    EXPECT_FLOAT_EQ(w.rig.look->rotationX, 30.f);
    EXPECT_FLOAT_EQ(w.rig.look->rotationY, 10.f);
    EXPECT_FALSE(w.rig.look->thirdPerson);
}

TEST_F(ThirdPerson, IdleTheCameraOrbitsAloneAndInputPutsItBackOnThePivot) {
    ViewWorld w;
    w.tapToggle();
    w.seconds(1);
    CameraControl& cc = *w.rig.control;
    ASSERT_TRUE(cc.idleRotating);
    const Quat pivotBefore = w.rig.pivot->transform().rotation();
    w.rig.look->rotationX = 60.f;
    w.seconds(1);
    EXPECT_TRUE(w.rig.look->tpIdleCamRotate);
    // A dot product of 1 between unit quaternions means the same rotation: the pivot has not
    // turned, while the camera alone has gone to 60 degrees.
    EXPECT_NEAR(glm::dot(w.rig.pivot->transform().rotation(), pivotBefore), 1.f, 1e-5f);
    EXPECT_NEAR(w.rig.camera->transform().eulerAngles().y, 60.f, 0.5f);

    struct Case {
        const char* name;
        std::function<void(InputMap&)> press;
    };
    for (const Case& c : {Case{"move", [](InputMap& i) { i.moveY = 1.f; }},
                          Case{"fire", [](InputMap& i) { i.fireHold = true; }},
                          Case{"grenade", [](InputMap& i) { i.grenadeHold = true; }},
                          Case{"melee", [](InputMap& i) { i.meleePress = true; }}}) {
        SCOPED_TRACE(c.name);
        c.press(*w.rig.input);
        w.frames(1);
        EXPECT_TRUE(cc.angleState);
        EXPECT_FALSE(w.rig.look->tpIdleCamRotate);
        EXPECT_NEAR(distance(w.rig.camera->transform().position(), w.rig.pivot->transform().position()), 0.f,
                    1e-4f);
        InputMap& in = *w.rig.input;
        in.moveY = 0.f;
        // Every input is put back and one idle frame is run, so that the next case starts from the
        // orbiting state and its own key alone ends it.
        in.fireHold = in.grenadeHold = in.meleePress = false;
        w.frames(1);
        EXPECT_FALSE(cc.angleState);
    }
}

TEST_F(ThirdPerson, TheOrbitKeepsPaceInSlowedTime) {
    // Returns the share of the remaining angle that one frame closes, divided by the scaled,
    // smoothed frame time.
    auto stepFraction = [](float timeScale) {
        ViewWorld w;
        w.tapToggle();
        w.seconds(1);
        w.time().timeScale = timeScale;
        w.seconds(1);  // the smoothed frame time settles
        w.rig.look->rotationX = 90.f;
        const Quat target = euler(-w.rig.control->vertical, 90.f, 0.f);
        const float before = glm::angle(glm::inverse(w.rig.control->camRotation) * target);
        w.frames(1);
        const float after = glm::angle(glm::inverse(w.rig.control->camRotation) * target);
        return (1.f - after / before) / w.time().smoothDeltaTime;
    };
    // The share closed per frame must not depend on the time scale, while the frame time halves at
    // 0.5, so the quotient doubles. A share of 0.1, for example, gives 6 at 1/60 s and 12 at 1/120
    // s.
    EXPECT_NEAR(stepFraction(0.5f) / stepFraction(1.f), 2.f, 0.05f);
}

TEST_F(ThirdPerson, AScopedWeaponDropsToFirstPersonWhileAimingAndComesBack) {
    ViewWorld w([](ViewRig& r) { r.handler->fpZoomForTp = true; });
    w.tapToggle();
    w.seconds(1);
    CameraControl& cc = *w.rig.control;
    w.rig.vitals->zoomed = true;
    w.frames(1);
    EXPECT_FALSE(cc.thirdPersonActive);
    // tpScopeState records that aiming forced first person, which is what separates this case from
    // a player who left third person with the toggle.
    EXPECT_TRUE(cc.tpScopeState);
    w.frames(1);
    EXPECT_FALSE(cc.tpState);  // the exit ran, without the eased return
    w.rig.vitals->zoomed = false;
    w.frames(1);
    EXPECT_TRUE(cc.thirdPersonActive);
    EXPECT_FALSE(cc.tpScopeState);
}

TEST_F(ThirdPerson, LineOfSightCountsOnlyBlockersThatAreNotUsableOrUnmarked) {
    struct Case {
        const char* tag;
        bool counts;
    };
    for (const Case& c : {Case{"Untagged", true}, Case{"Usable", false}, Case{"NoHitMark", false}}) {
        SCOPED_TRACE(c.tag);
        ViewWorld w;
        CameraControl& cc = *w.rig.control;
        cc.clipMask = layerBit(0);
        cc.zoomDistance = 6.5f;
        // With nothing in the way the correction is zero. The query is made at a height of 50, far
        // above the rig, so the wall added next is the only possible blocker.
        EXPECT_FLOAT_EQ(cc.AdjustLineOfSight(Vec3{0.f, 50.f, 0.f}, Vec3{0.f, 0.f, -1.f}), 0.f);
        GameObject& wall = w.object("Wall");
        wall.setTag(c.tag);
        wall.transform().setPosition(Vec3{0.f, 50.f, -3.f});
        wall.addComponent<Collider>().size = Vec3{4.f, 4.f, 0.2f};
        w.frames(1);
        // A blocker that counts gives a negative correction, here about -4.4, meaning that the
        // camera must come closer. An ignored one gives zero, the same as an open view.
        const float correction = cc.AdjustLineOfSight(Vec3{0.f, 50.f, 0.f}, Vec3{0.f, 0.f, -1.f});
        if (c.counts) {
            // The sphere of 0.3 touches the wall's face at 2.9 - 0.3 = 2.6: 2.6 - 6.5 - 0.5.
            EXPECT_NEAR(correction, 2.6f - 6.5f - 0.5f, 0.02f);
        } else {
            EXPECT_FLOAT_EQ(correction, 0.f);
        }
    }
}

TEST_F(ThirdPerson, AWallBehindThePlayerPullsTheCameraIn) {
    ViewWorld w([](ViewRig& r) { r.control->clipMask = layerBit(0); });
    GameObject& wall = w.object("Wall");
    // The wall is centred at the rig's eye offset of 1.5, and its near face lies at z = -2.9, well
    // inside the 6.5 units the camera would otherwise move back.
    wall.transform().setPosition(Vec3{0.f, 1.5f, -3.f});
    wall.addComponent<Collider>().size = Vec3{10.f, 10.f, 0.2f};
    w.tapToggle();
    w.seconds(3);
    EXPECT_LT(w.rig.control->currentDistance, -3.f);
    // The camera has to end on the player's side of that near face, not merely closer than its
    // zoom distance.
    EXPECT_GT(w.rig.camera->transform().position().z, -2.9f);
}

}  // namespace
}  // namespace hunt::test
