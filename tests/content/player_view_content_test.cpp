// The level scenes' player view: the camera controller on the main camera with the player and its weapon,
// the weapons and their selector, and each level's own sky and air.

#include "content/levels.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/alert_message.h"
#include "platform/touch.h"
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
            // The sky turns at the level's own speed, in degrees per second of game time.
            const float rotation = r.skybox->getFloat("_Rotation");
            w.seconds(2);
            EXPECT_NEAR(r.skybox->getFloat("_Rotation") - rotation, 2.f * sky.rotationSpeed, 1e-3f);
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

// Beside the Meadow's oak, with the tree right behind the player: entering third person and zooming out, the
// camera never passes in front of the head nor through the tree. Checked every frame.
TEST_F(PlayerViewContent, TheThirdPersonCameraStaysBetweenTheHeadAndATreeBehind) {
    load(2);  // the Meadow, whose "Old Oak" stands at (12, 0, -4), 1.5 m across
    GameObject* player = w.engine().find("Player");
    ASSERT_TRUE(player && w.engine().find("Old Oak"));
    player->transform().setPositionAndRotation(Vec3{12.2f, 0.f, -1.5f}, euler(0.f, 0.f, 0.f));
    w.seconds(1.0);
    CameraControl& cc = *Camera::main(w.engine())->getComponent<CameraControl>();
    InputMap& input = *player->getComponent<InputMap>();
    int checked = 0;
    int faults = 0;
    const auto check = [&](const char* phase, int frames) {
        for (int i = 0; i < frames; ++i) {
            w.frames(1);
            if (!cc.thirdPersonActive) continue;
            ++checked;
            const Vec3 head = cc.camPos + player->transform().up() * cc.offsetAmt.y;
            const Transform& cam = Camera::main(w.engine())->transform();
            const Vec3 toCamera = cam.position() - head;
            const float ahead = glm::dot(toCamera, cam.forward());
            const auto blocked = glm::length(toCamera) > 1e-3f
                                     ? w.engine().physics().linecast(head, cam.position(), cc.clipMask)
                                     : std::nullopt;
            // The first fault of a run says enough; the frames still run so the phases stay in step.
            if ((ahead > 1e-3f || blocked) && faults++ == 0) {
                ADD_FAILURE() << phase << ", frame " << i << ": the camera is " << ahead
                              << " m ahead of the head"
                              << (blocked ? ", behind " + blocked->gameObject()->name() : "");
            }
        }
    };
    input.pressToggleCamera();  // as `view third` does
    check("entering", 1);
    input.releaseToggleCamera();
    check("easing out", 180);
    EXPECT_TRUE(cc.thirdPersonActive);
    EXPECT_LT(cc.smoothedDistance + cc.currentDistance, 2.5f) << "pulled in before the tree";
    input.pressToggleCamera();  // as `zoom -1` does: hold, scroll out, hold on, let go
    check("holding", 15);
    TouchAxes::SetAxis("Mouse Scroll Wheel", -1.f);
    check("zooming out", 1);
    TouchAxes::SetAxis("Mouse Scroll Wheel", 0.f);
    check("holding", 16);
    input.releaseToggleCamera();
    check("zoomed out", 180);
    EXPECT_FLOAT_EQ(cc.zoomDistance, 10.f);
    EXPECT_GT(checked, 350);
    EXPECT_EQ(faults, 0);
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
