// The demo levels' wildlife: sheep grazing in the Meadow, the lion and the elephant in the Savanna Dusk,
// the reindeer that shies on along its round in the Frozen Tundra. None of it is prey, so the lion's death
// leaves the level's counter alone; and the example script shows the animals through the `animals` listing.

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
#include "support/level_player.h"
#include "support/world.h"
#include "wildlife/elephant_sound_player.h"
#include "wildlife/hit_body.h"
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
            for (const HitBody* r : w.engine().findObjectsOfType<HitBody>()) {
                EXPECT_FALSE(isPrey(r->gameObject())) << r->gameObject().name();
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

// Grazing never ends: an agent that stalls short of its mark would leave its sheep "wandering" on the spot
// for good. Every sheep keeps walking, on every seed, and never stands for long.
TEST(WildlifeContent, TheMeadowSheepKeepWanderingForMinutesOnEverySeed) {
    constexpr int kFrames = 60 * 120;
    for (std::uint32_t seed : {1u, 2u, 3u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::World w(EngineConfig{.seed = seed});
        loadLevel(w, scene::kMode1Levels, 0);
        // The deer that bolts for the fence would fail the level and freeze the meadow.
        w.engine().find("Deer 1")->getComponent<CreatureHealth>()->Kill();
        const auto sheep = w.engine().findObjectsOfType<SheepAI>();
        ASSERT_EQ(sheep.size(), 3u);
        struct Walk {
            Vec3 last;
            float walked = 0.f;
            int still = 0;
            int longestStill = 0;
        };
        std::vector<Walk> walks;
        for (const SheepAI* s : sheep)
            walks.push_back({s->transform().position()});
        for (int frame = 0; frame < kFrames; ++frame) {
            w.frames(1);
            for (std::size_t i = 0; i < sheep.size(); ++i) {
                Walk& k = walks[i];
                const Vec3 p = sheep[i]->transform().position();
                const float step = glm::distance(p, k.last);
                k.walked += step;
                k.last = p;
                k.still = step < 1e-3f ? k.still + 1 : 0;
                k.longestStill = std::max(k.longestStill, k.still);
            }
        }
        for (std::size_t i = 0; i < sheep.size(); ++i) {
            SCOPED_TRACE(sheep[i]->gameObject().name());
            // At 1.5 m/s for two minutes a sheep that keeps going walks about 160 m; it never waits between
            // legs, so it stands only for the odd frame a draw misses the mesh.
            EXPECT_GT(walks[i].walked, 140.f);
            EXPECT_LT(walks[i].longestStill, 60) << "frames standing";
        }
    }
}

using TundraReindeer = test::LevelPlayer;

// It stands at the first of the level's marks, gathered by their tag; a rifle shot sends it on to the next,
// every further hit to the one after, round again; the hit that kills it sends it nowhere, and its body goes
// 5 s later.
TEST_F(TundraReindeer, EachHitSendsItOnToTheNextMarkOfItsRoundAndTheKillingHitStopsIt) {
    play(1, 2);
    GameObject& deer = named("Reindeer");
    const HitBody* walk = deer.getComponent<HitBody>();
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->waypoints.size(), 3u);
    const auto mark = [&](int i) {
        return walk->waypoints[static_cast<std::size_t>(i)]->transform().position();
    };
    const auto near = [&](int i) { return glm::distance(deer.transform().position(), mark(i)) < 1.f; };
    EXPECT_TRUE(near(0));
    w.seconds(3.0);
    EXPECT_TRUE(near(0)) << "it waits for a hit";

    place(26.f, -40.f);
    aimAt(bodyOf("Reindeer"));
    pull();
    ASSERT_EQ(weapon().lastShot.target, "Reindeer");
    EXPECT_EQ(health("Reindeer").hitPoints, 200.f);
    w.seconds(12.0);
    EXPECT_TRUE(near(1));

    const DamageSource player = DamageSource::player(vitals->gameObject());
    health("Reindeer").ApplyDamage(100.f, player);
    w.seconds(12.0);
    EXPECT_TRUE(near(2));
    const Vec3 fell = deer.transform().position();
    health("Reindeer").ApplyDamage(100.f, player);
    EXPECT_EQ(walk->currentWaypointIndex, 0) << "the killing hit chose no new mark";
    w.seconds(4.0);
    EXPECT_LT(glm::distance(deer.transform().position(), fell), 0.5f);
    EXPECT_TRUE(w.engine().find("Reindeer"));
    w.seconds(1.5);
    EXPECT_FALSE(w.engine().find("Reindeer")) << "the body is removed";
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
    // The elephant's call count grows from one listing to the next: one call by the first, several by the
    // last.
    EXPECT_NE(out.find("Elephant at"), std::string::npos);
    EXPECT_NE(out.find(" 1 call\n"), std::string::npos) << out;
    const auto last = out.rfind(" calls\n");
    ASSERT_NE(last, std::string::npos) << out;
    const auto comma = out.rfind(", ", last);
    EXPECT_GE(std::stoi(out.substr(comma + 2, last - comma - 2)), 3) << out;
}

}  // namespace
}  // namespace hunt
