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
