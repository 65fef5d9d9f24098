// The platform pieces the player view stands on: smooth-damp, touch axes, the input map's frame-exact
// toggle, the main camera, materials and the render settings' reset at a scene load.

#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/touch.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// The velocity v is carried from one call to the next, so each case needs its own v starting at
// zero.
TEST(SmoothDamp, ReachesTheTargetInAboutItsTimeWithoutOvershootAndAZeroStepChangesNothing) {
    struct Case {
        float from, to, smoothTime;
    };
    // The cases cover a rise, a fall and a smooth time of zero, which must still give finite
    // values.
    for (const Case& c : {Case{0.f, 10.f, 0.3f}, Case{5.f, -5.f, 0.075f}, Case{1.f, 2.f, 0.f}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        float v = 0.f;
        float x = c.from;
        // A step of zero seconds must return x itself; a division by the step or by the zero
        // smooth time would give a NaN, which fails this comparison.
        EXPECT_FLOAT_EQ(smoothDamp(x, c.to, v, c.smoothTime, 0.f), x);
        // 120 steps of 1/60 s make 2 s, more than six times the longest smooth time of 0.3 s.
        for (int i = 0; i < 120; ++i) {
            x = smoothDamp(x, c.to, v, c.smoothTime, 1.f / 60.f);
            // Distances from the start are compared, so one check serves both directions: from 5
            // to -5 the bound is 10, plus a little for rounding.
            EXPECT_LE(std::abs(x - c.from), std::abs(c.to - c.from) + 1e-5f);  // never past the target
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
    float v = 0.f;
    float half = 0.f;
    for (int i = 0; i < 18; ++i)  // 0.3 s
        half = smoothDamp(half, 10.f, v, 0.3f, 1.f / 60.f);
    // After one smooth time the value must be past halfway yet not quite there, so neither a jump
    // to the target nor a much slower curve passes.
    EXPECT_GT(half, 5.f);
    EXPECT_LT(half, 9.9f);
}

TEST(TouchAxes, AnAxisReadsWhatWasSetUntilClearedAndUnsetAxesReadZero) {
    // The axes are static and outlive a test, so they are cleared before the first read and again
    // at the end.
    TouchAxes::ResetAll();
    EXPECT_FLOAT_EQ(TouchAxes::GetAxis("Mouse Scroll Wheel"), 0.f);
    TouchAxes::SetAxis("Mouse Scroll Wheel", 0.5f);
    TouchAxes::SetAxis("Mouse Scroll Wheel", -1.f);
    // The later value replaces the earlier one; a sum would read -0.5.
    EXPECT_FLOAT_EQ(TouchAxes::GetAxis("Mouse Scroll Wheel"), -1.f);
    EXPECT_FLOAT_EQ(TouchAxes::GetAxis("Horizontal"), 0.f);
    TouchAxes::ResetAll();
    EXPECT_FLOAT_EQ(TouchAxes::GetAxis("Mouse Scroll Wheel"), 0.f);
}

TEST(InputMap, ThePressIsDownForOneFrameAndHeldUntilTheFrameAfterTheRelease) {
    World w;
    InputMap* input = nullptr;
    w.loadScene(2, [&](Engine& e) { input = &e.createObject("Player").addComponent<InputMap>(); });
    // The component must exist and have started before the first press, and input is used only
    // after this frame.
    w.frames(1);
    input->pressToggleCamera();
    w.frames(1);
    EXPECT_TRUE(input->toggleCameraDown);
    EXPECT_TRUE(input->toggleCameraHold);
    w.frames(1);
    EXPECT_FALSE(input->toggleCameraDown);
    EXPECT_TRUE(input->toggleCameraHold);
    input->releaseToggleCamera();
    // The release shows in toggleCameraHold once a frame has run.
    w.frames(1);
    EXPECT_FALSE(input->toggleCameraHold);
    // A press and release between two frames still counts as a press on the next frame.
    input->pressToggleCamera();
    input->releaseToggleCamera();
    w.frames(1);
    EXPECT_TRUE(input->toggleCameraDown);
    // Although the button is already up, hold stays true for this frame, so code reading either
    // flag sees the short press; the next frame clears it.
    EXPECT_TRUE(input->toggleCameraHold);
    w.frames(1);
    EXPECT_FALSE(input->toggleCameraHold);
}

TEST(Camera, TheMainCameraIsTheEnabledCameraTaggedMainCamera) {
    World w;
    Camera* weapon = nullptr;
    Camera* main = nullptr;
    w.loadScene(2, [&](Engine& e) {
        // This camera is created first and left untagged, so a lookup that took the first camera
        // found would fail.
        weapon = &e.createObject("WeaponCamera").addComponent<Camera>();
        GameObject& m = e.createObject("Main Camera");
        m.setTag(Camera::kMainCameraTag);
        main = &m.addComponent<Camera>();
    });
    w.frames(1);
    EXPECT_EQ(Camera::main(w.engine()), main);
    main->setEnabled(false);
    // The weapon camera is still enabled here, yet it does not stand in for the main one.
    EXPECT_EQ(Camera::main(w.engine()), nullptr);
    (void)weapon;
}

TEST(RenderSettings, ASceneLoadBringsBackTheDefaultsAndSharedMaterialsShowOneValue) {
    World w;
    auto sky = std::make_shared<Material>("Sky");
    w.loadScene(2, [&](Engine& e) { e.renderSettings().skybox = sky; });
    w.frames(1);
    w.engine().renderSettings().fog = true;
    // The value is set through the test's pointer and read through the settings, which shows that
    // both hold one material and not a copy.
    sky->setFloat("_Rotation", 12.f);
    EXPECT_FLOAT_EQ(w.engine().renderSettings().skybox->getFloat("_Rotation"), 12.f);
    EXPECT_FALSE(sky->hasProperty("_Exposure"));
    // Reading a property that was never set gives 0, so only hasProperty tells it from a stored 0.
    EXPECT_FLOAT_EQ(sky->getFloat("_Exposure"), 0.f);
    // The builder for scene 3 is empty, so the null skybox and the cleared fog can only come from
    // the load itself.
    w.loadScene(3, [](Engine&) {});
    w.frames(1);
    EXPECT_EQ(w.engine().renderSettings().skybox, nullptr);
    EXPECT_FALSE(w.engine().renderSettings().fog);
}

TEST(WeaponHandler, AShotDamagesTheFirstCreatureAlongTheRay) {
    World w;
    CreatureHealth* deer = nullptr;
    WeaponHandler* rifle = nullptr;
    w.loadScene(2, [&](Engine& e) {
        GameObject& d = e.createObject("Deer");
        d.transform().setPosition(Vec3{0.f, 0.f, 10.f});
        d.addComponent<Collider>().size = Vec3{1.f};
        deer = &d.addComponent<CreatureHealth>();
        deer->hitPoints = 150.f;
        rifle = &e.createObject("Rifle").addComponent<WeaponHandler>();
    });
    w.frames(1);
    EXPECT_EQ(rifle->Fire(Vec3{0.f}, Vec3{0.f, 0.f, 1.f}), deer);
    // 150 less one shot at the handler's default damage of 100 leaves 50.
    EXPECT_FLOAT_EQ(deer->hitPoints, 50.f);
    // The deer stands at z 10, so a ray from the origin along x misses it.
    EXPECT_EQ(rifle->Fire(Vec3{0.f}, Vec3{1.f, 0.f, 0.f}), nullptr);
    // No frame runs between the two shots, so the clock reads the same for both.
    EXPECT_FLOAT_EQ(rifle->releaseTimer, static_cast<float>(w.time().time));
}

TEST(WeaponInventory, SelectingShowsTheWeaponAloneAndStampsTheSwitch) {
    World w;
    WeaponInventory* inventory = nullptr;
    std::vector<WeaponHandler*> handlers;
    w.loadScene(2, [&](Engine& e) {
        GameObject& weapons = e.createObject("Weapons");
        inventory = &weapons.addComponent<WeaponInventory>();
        for (const char* name : {"Rifle", "Bow"}) {
            handlers.push_back(&e.createObject(name, &weapons.transform()).addComponent<WeaponHandler>());
            inventory->weapons.emplace_back(handlers.back());
        }
    });
    w.frames(1);
    // The first weapon is current without a call to SelectWeapon.
    EXPECT_EQ(inventory->CurrentWeaponHandler.get(), handlers[0]);
    // Time moves on so that the stamp checked below differs from one made at the start.
    w.seconds(1);
    EXPECT_TRUE(inventory->SelectWeapon(1));
    EXPECT_EQ(inventory->CurrentWeaponHandler.get(), handlers[1]);
    EXPECT_FALSE(handlers[0]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(inventory->switchTime, static_cast<float>(w.time().time));
    // With two weapons index 2 is out of range: the call is refused and the selection stays at 1.
    EXPECT_FALSE(inventory->SelectWeapon(2));
    EXPECT_EQ(inventory->currentWeapon, 1);
}

}  // namespace
}  // namespace hunt::test
