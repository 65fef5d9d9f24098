// The level scenes' player view: the camera controller on the main camera with the player and its weapon,
// the weapons and their selector, and each level's own sky and air.

#include "content/levels.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "support/content_scenes.h"
#include "view/camera_control.h"
#include "view/weapon_manager.h"

namespace hunt::test {
namespace {

class PlayerViewContent : public ContentScenes {
  protected:
    PlayerViewContent() { framesAfterLoad = 2; }
};

TEST_F(PlayerViewContent, EveryLevelStartsInFirstPersonWithTheRifleUnderItsOwnSky) {
    struct Mode {
        int scene;
        const std::vector<content::LevelSpec>& levels;
    };
    for (const Mode& m : {Mode{2, content::mode1Levels()}, Mode{3, content::mode2Levels()}}) {
        for (std::size_t i = 0; i < m.levels.size(); ++i) {
            SCOPED_TRACE(m.levels[i].name);
            UIButtonHandler::levelIndex = static_cast<int>(i);
            load(m.scene);
            EXPECT_FALSE(w.log().contains("CameraControl: no "));
            Camera* main = Camera::main(w.engine());
            ASSERT_NE(main, nullptr);
            CameraControl* control = main->getComponent<CameraControl>();
            ASSERT_NE(control, nullptr);
            ASSERT_NE(control->playerObj.get(), nullptr);
            EXPECT_EQ(control->playerObj->name(), "Player");
            ASSERT_NE(control->weaponObj.get(), nullptr);
            EXPECT_FALSE(control->thirdPersonActive);
            const WeaponInventory* inventory = control->WeaponInventoryComponent.get();
            ASSERT_NE(inventory, nullptr);
            ASSERT_NE(inventory->CurrentWeaponHandler.get(), nullptr);
            EXPECT_EQ(inventory->CurrentWeaponHandler->weaponName, "Rifle");

            const content::SkySpec& sky = m.levels[i].sky;
            const RenderSettings& r = w.engine().renderSettings();
            ASSERT_NE(r.skybox, nullptr);
            EXPECT_EQ(r.skybox->name(), sky.material);
            EXPECT_EQ(r.fog, sky.fog);
            EXPECT_EQ(r.ambientLight, sky.ambientLight);
            EXPECT_FLOAT_EQ(r.ambientIntensity, sky.ambientIntensity);
            // The player stands at the start point with the camera at eye height above it.
            w.seconds(1);
            const Vec3 eye = main->transform().position();
            const Vec3 feet = control->playerObj->transform().position();
            EXPECT_NEAR(eye.y - feet.y, 1.6f, 0.01f);
            EXPECT_NEAR(distance(Vec3{eye.x, 0.f, eye.z}, Vec3{feet.x, 0.f, feet.z}), 0.f, 0.01f);
        }
    }
}

// The view faces the way the level placed the body, with the look controller running (it keeps a yaw of its
// own and turns the body to it every frame): at level start, after a restart, and after a teleport that
// turns the player; a swipe still turns the view afterwards.
TEST_F(PlayerViewContent, TheViewFacesTheStartPointAtStartRestartAndTeleport) {
    struct Case {
        const char* name;
        int scene;
        int level;
    };
    for (const Case& c : {Case{"Pine Ridge", 2, 1}, Case{"Frozen Tundra", 3, 1}}) {
        SCOPED_TRACE(c.name);
        const auto& levels = c.scene == 2 ? content::mode1Levels() : content::mode2Levels();
        const float startYaw = levels[static_cast<std::size_t>(c.level)].startYawDeg;
        UIButtonHandler::levelIndex = c.level;
        load(c.scene);
        const auto viewYaw = [this] {
            return wrapAngle(Camera::main(w.engine())->transform().eulerAngles().y);
        };
        const auto look = [this] { return w.engine().findObjectOfType<LookController>(); };
        for (int frame = 0; frame < 30; ++frame) {
            w.frames(1);
            ASSERT_NEAR(viewYaw(), startYaw, 0.01f) << "frame " << frame;
        }
        EXPECT_NEAR(yawOf(w.engine().find("Player")->transform().forward()), startYaw, 0.01f);

        // Turned away, then restarted: the same start facing again.
        look()->rotationX = startYaw + 100.f;
        w.frames(2);
        EXPECT_NEAR(viewYaw(), wrapAngle(startYaw + 100.f), 0.01f);
        w.engine().findObjectOfType<UIButtonHandler>()->RestartLevel();
        w.seconds(3.1);
        w.frames(2);
        EXPECT_NEAR(viewYaw(), startYaw, 0.01f);

        // A teleport that turns the player to face +x.
        Transform& body = w.engine().find("Player")->transform();
        body.setPositionAndRotation(body.position() + Vec3{3.f, 0.f, 0.f}, euler(0.f, 90.f, 0.f));
        w.frames(2);
        EXPECT_NEAR(viewYaw(), 90.f, 0.01f);
        // A swipe between frames still turns the view.
        look()->Look(500.f, 0.f);
        w.frames(1);
        EXPECT_NEAR(viewYaw(), 90.f + 500.f * look()->sensitivityAmt * 0.01f, 0.01f);
    }
}

TEST_F(PlayerViewContent, TheSwitchButtonPutsTheBowInHandAndBackTheRifle) {
    load(2);
    GameObject* button = nullptr;  // on the HUD, which the briefing hides
    for (GameObject* o : w.engine().allObjects())
        if (o->name() == "SwitchWeaponButton") button = o;
    ASSERT_NE(button, nullptr);
    const CameraControl* control = Camera::main(w.engine())->getComponent<CameraControl>();
    const WeaponInventory* inventory = control->WeaponInventoryComponent.get();
    button->getComponent<Button>()->onClick.invoke();
    EXPECT_EQ(inventory->CurrentWeaponHandler->weaponName, "Bow");
    EXPECT_EQ(w.engine().find("Rifle"), nullptr);  // hidden
    ASSERT_NE(w.engine().find("Bow"), nullptr);
    button->getComponent<Button>()->onClick.invoke();
    EXPECT_EQ(inventory->CurrentWeaponHandler->weaponName, "Rifle");
    EXPECT_EQ(w.engine().find("Bow"), nullptr);
}

}  // namespace
}  // namespace hunt::test
