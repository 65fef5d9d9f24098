// The weapon selector: which weapon shows, where it is seated, and the weapon camera's reset.

#include <gtest/gtest.h>

#include "support/world.h"
#include "view/weapon_manager.h"

namespace hunt::test {
namespace {

// Builds a holder with a weapon manager, child weapons and an optional camera in a loaded scene,
// then runs a frame and checks which weapons are active, where they sit and what the camera was
// reset to. The manager's fields are filled in while the scene is built, so they are in place when
// it starts. The pointers kept here refer to objects of the World passed in, so they are good only
// while that World lives.
struct Selector {
    WeaponManager* manager = nullptr;
    std::vector<GameObject*> weapons;
    Camera* camera = nullptr;
};

Selector buildSelector(World& w, int count, int startIndex, bool withCamera) {
    Selector s;
    w.loadScene(2, [&s, count, startIndex, withCamera](Engine& e) {
        GameObject& holder = e.createObject("WeaponHolder");
        s.manager = &holder.addComponent<WeaponManager>();
        for (int i = 0; i < count; ++i) {
            GameObject& weapon = e.createObject("Weapon" + std::to_string(i), &holder.transform());
            // Each weapon starts off its parent's origin and turned by 10 degrees, so a seated
            // weapon can be told from an untouched one. Weapon 1, for example, starts at (0.2,
            // -0.2, 0.4).
            weapon.transform().setLocalPosition(Vec3{0.1f * static_cast<float>(i + 1), -0.2f, 0.4f});
            weapon.transform().setLocalEulerAngles(Vec3{0.f, 10.f, 0.f});
            s.weapons.push_back(&weapon);
            s.manager->weapons.emplace_back(weapon);
        }
        s.manager->currentWeaponIndex = startIndex;
        if (withCamera) {
            GameObject& cam = e.createObject("WeaponCamera", &holder.transform());
            cam.transform().setLocalPosition(Vec3{0.f, 0.5f, 0.f});
            s.camera = &cam.addComponent<Camera>();
            // Differs from the 60 expected after a reset, as the raised position differs from the
            // origin, so a reset that did nothing would show.
            s.camera->fieldOfView = 40.f;
            s.manager->weaponCamera = Ref<Camera>(s.camera);
        }
    });
    w.frames(1);
    return s;
}

std::vector<bool> shown(const Selector& s) {
    std::vector<bool> out;
    for (GameObject* w : s.weapons)
        out.push_back(w->activeSelf());
    return out;
}

TEST(WeaponManager, StartShowsTheStartWeaponAtItsParentsOriginAndResetsTheCamera) {
    World w;
    Selector s = buildSelector(w, 3, 1, true);
    EXPECT_EQ(shown(s), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s.weapons[1]->transform().localPosition(), Vec3{0.f});
    // The dot product of two equal unit quaternions is 1. The 10 degree turn left in place would
    // give cos 5, about 0.996, far outside the tolerance.
    EXPECT_NEAR(glm::dot(s.weapons[1]->transform().localRotation(), identityRotation()), 1.f, 1e-6f);
    EXPECT_NE(s.weapons[0]->transform().localPosition(), Vec3{0.f});  // only the shown one is seated
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 60.f);
    EXPECT_EQ(s.camera->transform().localPosition(), Vec3{0.f});
}

TEST(WeaponManager, SwitchWrapsToTheFirstWeaponAndLeavesItWhereItWas) {
    World w;
    Selector s = buildSelector(w, 3, 2, true);
    // Set after the start, so a switch that seated the weapon or reset the camera would overwrite
    // these values.
    s.weapons[0]->transform().setLocalPosition(Vec3{1.f, 2.f, 3.f});
    s.camera->fieldOfView = 30.f;
    s.manager->SwitchWeapon();
    EXPECT_EQ(s.manager->currentWeaponIndex, 0);
    EXPECT_EQ(shown(s), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.weapons[0]->transform().localPosition(), (Vec3{1.f, 2.f, 3.f}));
    EXPECT_FLOAT_EQ(s.camera->fieldOfView, 30.f);
    s.manager->SwitchWeapon();
    EXPECT_EQ(shown(s), (std::vector<bool>{false, true, false}));
}

TEST(WeaponManager, ScenesWithoutACameraOrWithoutAUsableIndexStillRun) {
    struct Case {
        const char* name;
        int count, start;
        std::vector<bool> expected;
        bool warns;
    };
    for (const Case& c : {Case{"no weapon camera", 2, 0, {true, false}, false},
                          Case{"start index past the list", 2, 5, {false, false}, true},
                          Case{"no weapons", 0, 0, {}, true}}) {
        SCOPED_TRACE(c.name);
        World w;
        Selector s = buildSelector(w, c.count, c.start, false);
        EXPECT_EQ(shown(s), c.expected);
        EXPECT_EQ(w.log().contains("WeaponManager: no weapon at index"), c.warns);
        s.manager->SwitchWeapon();  // never out of the list
        EXPECT_GE(s.manager->currentWeaponIndex, 0);
        // With an empty list the bound is max(0, -1) = 0, so the index must be 0; with two weapons
        // it may be 0 or 1.
        EXPECT_LE(s.manager->currentWeaponIndex, std::max(0, c.count - 1));
        // Nothing is checked afterwards: the call only has to return with no camera set.
        s.manager->ResetWeaponCamera();
    }
}

}  // namespace
}  // namespace hunt::test
