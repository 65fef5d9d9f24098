// What the demo's things look like: every visible thing of every level is dressed, each kind in its own look.

#include "content/looks.h"

#include <gtest/gtest.h>

#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/kit.h"
#include "support/content_scenes.h"

namespace hunt::test {
namespace {

using LooksTest = ContentScenes;

// Each name goes through the dressing code alone, with no level loaded. One word inside the name
// is enough, as in "Far Fence West", and a name with no known word, such as "Something New", must
// fall back to Rock rather than stay undressed.
TEST_F(LooksTest, ObstaclesAreKnownByAWordOfTheirName) {
    struct Case {
        const char* name;
        Appearance::Shape shape;
    };
    const Case cases[] = {
        {"Pine 3", Appearance::Shape::Conifer},     {"Old Oak", Appearance::Shape::Broadleaf},
        {"Acacia", Appearance::Shape::Broadleaf},   {"Fallen Trunk", Appearance::Shape::Log},
        {"Driftwood", Appearance::Shape::Log},      {"Hay Bale", Appearance::Shape::Box},
        {"Fallen Log", Appearance::Shape::Log},     {"Far Fence West", Appearance::Shape::Fence},
        {"Termite Mound", Appearance::Shape::Rock}, {"Boulder", Appearance::Shape::Rock},
        {"Something New", Appearance::Shape::Rock},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = w.object(c.name);
        content::looks::obstacle(o, content::Obstacle{c.name, Vec3{0.f}, Vec3{2.f, 3.f, 4.f}});
        const Appearance* a = o.getComponent<Appearance>();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->shape, c.shape);
        EXPECT_EQ(a->size, (Vec3{2.f, 3.f, 4.f}));  // the obstacle's own box
    }
}

TEST_F(LooksTest, EveryPreyOfEveryLevelIsDressedAsItsAnimalAndNoTwoAnimalsLookAlike) {
    // This list lives outside the callback, so it gathers the animals of all the levels visited so
    // far and each new prey is compared with those before it. Pairs with the same animal are
    // skipped: two deer may share a colour, a deer and an elk may not.
    std::vector<std::pair<std::string, Color>> seen;
    eachLevel([&](const content::LevelSpec& level) {
        for (GameObject* prey : w.engine().findGameObjectsWithTag("preyhunted")) {
            const Appearance* a = prey->getComponent<Appearance>();
            ASSERT_TRUE(a) << prey->name();
            EXPECT_EQ(a->shape, Appearance::Shape::Quadruped);
            for (const auto& [animal, color] : seen) {
                if (animal != level.animal) {
                    EXPECT_NE(color, a->color) << animal << " and " << level.animal;
                }
            }
            seen.emplace_back(level.animal, a->color);
        }
        // The level's sky is its own.
        const Material* sky = w.engine().renderSettings().skybox.get();
        ASSERT_TRUE(sky);
        EXPECT_NE(sky->getColor("_SkyTint"), Color{});
    });
}

TEST_F(LooksTest, ThePlayerCarriesItsWeaponsAndAWildLionFallsOnItsSide) {
    // The index is static and has to be set before the load, because the level scene builds the
    // level it names.
    UIButtonHandler::levelIndex = 2;  // the Savanna Dusk, with its lion
    load(scene::kMode1Levels);
    int weapons = 0;
    // Passing true includes weapons on inactive objects, so the one not in hand is checked and
    // counted too.
    for (const WeaponHandler* h : w.engine().findObjectsOfType<WeaponHandler>(true)) {
        const Appearance* a = h->gameObject().getComponent<Appearance>();
        ASSERT_TRUE(a) << h->weaponName;
        EXPECT_EQ(a->shape, h->weaponName == "Bow" ? Appearance::Shape::Bow : Appearance::Shape::Rifle);
        ++weapons;
    }
    EXPECT_EQ(weapons, 2);
    EXPECT_EQ(w.engine().findObjectOfType<PlayerVitals>()->gameObject().getComponent<Appearance>()->shape,
              Appearance::Shape::Person);
    const GameObject* death = nullptr;
    // This walk covers inactive objects as well, so the body is found whether or not it is
    // switched on yet.
    for (GameObject* o : w.engine().allObjects()) {
        if (o->name() == "Lion Death Body") death = o;
    }
    ASSERT_TRUE(death);
    EXPECT_TRUE(death->getComponent<Appearance>()->lying);
}

}  // namespace
}  // namespace hunt::test
