// The demo levels' physical content: every level stands on baked ground with obstacles and a real failure
// zone, and the Meadow's fleeing deer fails the level when nobody shoots it, in the game and in the example
// script.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/levels.h"
#include "content/scenes.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"
#include "support/hunt_process.h"
#include "support/world.h"

namespace hunt {
namespace {

void loadLevel(test::World& w, int index) {
    content::registerScenes(w.engine());
    UIButtonHandler::levelIndex = index;
    w.engine().scenes().loadScene(scene::kMode1Levels);
    w.frames(1);
}

TEST(LevelContent, EveryLevelHasGroundObstaclesAndAFailureZoneOnTheMesh) {
    const auto& levels = content::mode1Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].name);
        test::World w;
        loadLevel(w, static_cast<int>(i));
        GameObject* zone = w.engine().find("FailZone");
        ASSERT_TRUE(zone);
        const Collider* trigger = zone->getComponent<Collider>();
        ASSERT_TRUE(trigger && trigger->isTrigger);
        Vec3 lo, hi;
        trigger->worldBounds(lo, hi);
        EXPECT_GT(hi.x - lo.x, 2.f);
        EXPECT_LE(lo.y, 0.f + 1e-4f);  // stands on the ground, where prey walk
        // Reachable over the mesh, and every prey stands on it.
        EXPECT_TRUE(w.engine().navigation().samplePosition(zone->transform().position(), 1.f));
        for (GameObject* prey : w.engine().findGameObjectsWithTag("preyhunted")) {
            SCOPED_TRACE(prey->name());
            EXPECT_TRUE(w.engine().navigation().samplePosition(prey->transform().position(), 1.f));
        }
        // The player's start is not inside an obstacle: a ray down from above its head meets the ground
        // (past the player's own body).
        GameObject* player = w.engine().find("Player");
        const Vec3 start = player->transform().position();
        const auto downs = w.engine().physics().raycastAll(start + Vec3{0.f, 10.f, 0.f}, -kUp, 20.f);
        const auto down = std::find_if(downs.begin(), downs.end(), [player](const RaycastHit& h) {
            return &h.gameObject()->transform().root() != &player->transform();
        });
        ASSERT_NE(down, downs.end());
        EXPECT_EQ(down->gameObject()->name(), "Ground");
        // Obstacles are carved out of the mesh.
        for (const content::Obstacle& o : levels[i].obstacles) {
            SCOPED_TRACE(o.name);
            GameObject* rock = w.engine().find(o.name);
            ASSERT_TRUE(rock);
            EXPECT_EQ(rock->getComponent<Collider>()->navArea, Collider::NavArea::NotWalkable);
            EXPECT_FALSE(w.engine().navigation().samplePosition(rock->transform().position(), 0.3f));
        }
    }
}

TEST(LevelContent, TheMeadowsFleeingDeerFailsTheLevelWhenNobodyShoots) {
    test::World w;
    loadLevel(w, 0);
    GameObject* deer = w.engine().find("Deer 1");
    ASSERT_TRUE(deer);
    NavMeshAgent* agent = deer->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent && agent->isOnNavMesh());
    double enteredAt = -1.0;
    while (w.time().time < 40.0 && !GameManager::IsFailed)
        w.frames(1);
    enteredAt = w.time().time;
    ASSERT_TRUE(GameManager::IsFailed) << "the deer never reached the zone";
    EXPECT_GT(enteredAt, 6.0);  // slow enough for the autopilot to shoot it first
    w.seconds(2.1);
    EXPECT_TRUE(w.engine().find("LevelFailedPanel"));
    EXPECT_EQ(w.time().timeScale, 0.f);
}

TEST(LevelContent, ShotFleeingDeerStopsWhereItFell) {
    test::World w;
    loadLevel(w, 0);
    GameObject* deer = w.engine().find("Deer 1");
    ASSERT_TRUE(deer);
    w.seconds(2.0);
    deer->getComponent<CreatureHealth>()->Kill();
    w.frames(2);
    const Vec3 fell = deer->transform().position();
    w.seconds(20.0);
    EXPECT_EQ(deer->transform().position(), fell);
    EXPECT_FALSE(GameManager::IsFailed);
}

TEST(LevelContent, TheExampleScriptShowsALevelLostToAFleeingPrey) {
    test::TempDir dir;
    const std::string out = test::runHunt("--data-dir '" + dir.path().string() +
                                          "' run '" HUNT_EXAMPLES_DIR "/prey-escapes.hunt' 2>&1")
                                .out;
    EXPECT_NE(out.find("ui panel LevelFailedPanel"), std::string::npos) << out;
    EXPECT_NE(out.find("time scale 0.00"), std::string::npos) << out;
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
}

}  // namespace
}  // namespace hunt
