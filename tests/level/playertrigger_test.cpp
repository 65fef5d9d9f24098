// The failure zone: a prey tagged "preyhunted" walking into the trigger fails the level through the level
// controller; anything else walking in does not.

#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "level/playertrigger.h"
#include "platform/engine.h"
#include "support/world.h"

namespace hunt {
namespace {

class PlayerTriggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& canvas = w.object("Canvas");
        failedPanel = &w.object("LevelFailedPanel", &canvas.transform());
        failedPanel->setActive(false);
        gm = &w.object("GameManager").addComponent<GameManager>();
        gm->levelFailedPanel = Ref<GameObject>(failedPanel);

        GameObject& zone = w.object("FailZone");
        zone.transform().setPosition(Vec3{0.f, 0.f, 20.f});
        Collider& c = zone.addComponent<Collider>();
        c.isTrigger = true;
        c.size = Vec3{6.f, 3.f, 2.f};
        zone.addComponent<playertrigger>();
        w.frames(1);
    }
    // A walker with a capsule, moved a step each frame toward and into the zone, as an agent moves prey.
    GameObject& walkIn(const std::string& name, const std::string& tag) {
        GameObject& o = w.object(name);
        o.setTag(tag);
        Collider& c = o.addComponent<Collider>();
        c.shape = Collider::Shape::Capsule;
        c.radius = 0.4f;
        c.height = 1.4f;
        for (float z = 15.f; z <= 20.f; z += 0.25f) {
            o.transform().setPosition(Vec3{0.f, 0.f, z});
            w.frames(1);
        }
        return o;
    }

    test::World w;
    GameObject* failedPanel = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(PlayerTriggerTest, OnlyAPreyTaggedPreyhuntedFailsTheLevel) {
    walkIn("hiker", "Untagged");
    walkIn("dog", "Player");
    w.seconds(3.0);
    EXPECT_FALSE(GameManager::IsFailed);
    EXPECT_FALSE(failedPanel->activeSelf());

    walkIn("deer", "preyhunted");
    EXPECT_TRUE(GameManager::IsFailed);
    EXPECT_FALSE(failedPanel->activeSelf());  // the panel waits its 2 s
    w.seconds(2.1);
    EXPECT_TRUE(failedPanel->activeSelf());
    EXPECT_EQ(w.time().timeScale, 0.f);
}

TEST_F(PlayerTriggerTest, APreyThatStaysOutsideFailsNothing) {
    GameObject& deer = w.object("deer");
    deer.setTag("preyhunted");
    deer.transform().setPosition(Vec3{0.f, 0.f, 17.f});
    Collider& c = deer.addComponent<Collider>();
    c.shape = Collider::Shape::Sphere;
    c.radius = 1.4f;  // reaches to z = 18.4; the zone starts at 19
    w.seconds(3.0);
    EXPECT_FALSE(GameManager::IsFailed);
    deer.transform().setPosition(Vec3{0.f, 0.f, 17.7f});  // now it touches
    w.frames(1);
    EXPECT_TRUE(GameManager::IsFailed);
}

}  // namespace
}  // namespace hunt
