// The demo levels' wildlife: sheep grazing in the Meadow, the lion and the elephant in the Savanna Dusk.
// None of it is prey, so the lion's death leaves the level's counter alone; and the example script shows
// the animals through the `animals` listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/levels.h"
#include "content/scenes.h"
#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "level/ui_button_handler.h"
#include "platform/engine.h"
#include "platform/kit.h"
#include "support/hunt_process.h"
#include "support/world.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/lion_ai.h"
#include "wildlife/sheep_ai.h"

namespace hunt {
namespace {

void loadLevel(test::World& w, int buildIndex, int level) {
    content::registerScenes(w.engine());
    UIButtonHandler::levelIndex = level;
    w.engine().scenes().loadScene(buildIndex);
    w.frames(1);
}

bool isPrey(const GameObject& o) {
    const EnemyCount* count = EnemyCount::Instance.get();
    const bool listed = count && std::any_of(count->fleshEnemies.begin(), count->fleshEnemies.end(),
                                             [&o](const Ref<GameObject>& p) { return p.get() == &o; });
    return listed || o.compareTag("preyhunted");
}

TEST(WildlifeContent, NoLevelCountsItsWildlifeAsPrey) {
    struct Mode {
        int buildIndex;
        const std::vector<content::LevelSpec>& levels;
    };
    for (const Mode& mode : {Mode{scene::kMode1Levels, content::mode1Levels()},
                             Mode{scene::kMode2Levels, content::mode2Levels()}}) {
        for (std::size_t i = 0; i < mode.levels.size(); ++i) {
            SCOPED_TRACE(mode.levels[i].name);
            test::World w;
            loadLevel(w, mode.buildIndex, static_cast<int>(i));
            w.seconds(1.0);
            std::size_t animals = 0;
            for (const SheepAI* s : w.engine().findObjectsOfType<SheepAI>()) {
                EXPECT_FALSE(isPrey(s->gameObject())) << s->gameObject().name();
                ++animals;
            }
            for (const LionAI* l : w.engine().findObjectsOfType<LionAI>()) {
                EXPECT_FALSE(isPrey(l->gameObject())) << l->gameObject().name();
                ++animals;
            }
            for (const ElephantSoundPlayer* e : w.engine().findObjectsOfType<ElephantSoundPlayer>()) {
                EXPECT_FALSE(isPrey(e->gameObject())) << e->gameObject().name();
                ++animals;
            }
            EXPECT_EQ(animals, mode.levels[i].wildlife.size());
            for (const LogEntry& e : w.log().entries())
                EXPECT_NE(e.level, LogLevel::Error) << e.message;
        }
    }
}

TEST(WildlifeContent, TheSavannaLionDiesWithoutCountingAndTheElephantKeepsCalling) {
    test::World w;
    loadLevel(w, scene::kMode1Levels, 2);
    GameObject* lion = w.engine().find("Lion");
    GameObject* elephant = w.engine().find("Elephant");
    ASSERT_TRUE(lion && elephant);
    w.seconds(5.0);
    const Vec3 start{2.f * 150.f - 30.f, 0.f, -24.f};
    EXPECT_GT(glm::distance(lion->transform().position(), start), 3.f) << "the lion walks";
    const int counter = EnemyCount::Enemycounter;
    lion->getComponent<CreatureHealth>()->Kill();
    w.frames(1);
    EXPECT_FALSE(w.engine().find("Lion Running Body"));
    EXPECT_TRUE(w.engine().find("Lion Death Body"));
    const Vec3 fell = lion->transform().position();
    const int calls = elephant->getComponent<AudioSource>()->playCount();
    w.seconds(15.0);
    EXPECT_LT(glm::distance(lion->transform().position(), fell), 0.01f);
    EXPECT_EQ(EnemyCount::Enemycounter, counter);
    EXPECT_FALSE(GameManager::IsCompleted);
    EXPECT_GE(elephant->getComponent<AudioSource>()->playCount(), calls + 2);
}

TEST(WildlifeContent, TheMeadowSheepGrazeOnTheMeshRoundTheirPasture) {
    test::World w;
    loadLevel(w, scene::kMode1Levels, 0);
    const content::Pasture& pasture = content::mode1Levels()[0].pasture;
    const Vec3 centre = pasture.centre;  // the Meadow is the first level, at the scene's origin
    w.seconds(20.0);
    const auto sheep = w.engine().findObjectsOfType<SheepAI>();
    ASSERT_EQ(sheep.size(), 3u);
    for (const SheepAI* s : sheep) {
        SCOPED_TRACE(s->gameObject().name());
        const Vec3 p = s->transform().position();
        EXPECT_LE(glm::distance(Vec3{p.x, 0.f, p.z}, centre), pasture.range + 2.f);
        EXPECT_TRUE(w.engine().navigation().samplePosition(p, 0.5f));
        const Animation* animation = s->getComponent<Animation>();
        ASSERT_TRUE(animation);
        EXPECT_TRUE(animation->isPlaying("Idle"));
    }
}

TEST(WildlifeContent, TheExampleScriptShowsTheLionWalkingAndDyingAndTheElephantCalling) {
    test::TempDir dir;
    const std::string out = test::runHunt("--data-dir '" + dir.path().string() +
                                          "' run '" HUNT_EXAMPLES_DIR "/wildlife.hunt' 2>&1")
                                .out;
    for (const char* expected :
         {"animal Sheep 1 at", "Idle playing", "animal Lion at", ", walking to WayPoint", "150 hp",
          "dead (Lion Death Body shown)", "text PreyCounter \"5/5\""}) {
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    }
    // The elephant's call count grows from one listing to the next.
    EXPECT_NE(out.find("Elephant at"), std::string::npos);
    EXPECT_NE(out.find(" 1 call\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" 5 calls\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace hunt
