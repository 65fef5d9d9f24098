// The level controller: set-up, kill counting, and the one way each level run ends.
#include <gtest/gtest.h>

#include "level/playertrigger.h"
#include "level_fixture.h"

namespace hunt {
namespace {

using test::LevelOptions;
using test::LevelWorld;

// The fixture has already run one frame, so set-up is over before the first check. Index 1 picks
// the second entry of each per-level array.
TEST(GameManager, LevelStartSetsUpTheLevelAtTheIndex) {
    LevelWorld w({.levelIndex = 1});
    EXPECT_EQ(GameManager::instance.get(), &w.gm());
    EXPECT_FALSE(w.levels_[0]->activeSelf());
    EXPECT_TRUE(w.levels_[1]->activeSelf());
    EXPECT_EQ(w.picture_->sprite.name, "Animal1");
    // The fixture puts start i at x = 10 * (i + 1), so level 1 starts at x = 20, and turns each
    // start 90 degrees about y; both position and rotation must be copied to the player.
    EXPECT_EQ(w.player().transform().position(), w.starts_[1]->transform().position());
    EXPECT_NEAR(w.player().transform().eulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(w.counter().text, "3/3");
    EXPECT_EQ(w.gm().totalFleshEnemies, 3);
    EXPECT_EQ(w.time().timeScale, 1.f);
}

TEST(GameManager, WinsOnExactlyTheLastKillAndNotOnTheKillAfter) {
    LevelWorld w;
    w.kill(0);
    w.kill(1);
    EXPECT_EQ(w.counter().text, "1/3");
    EXPECT_FALSE(GameManager::IsCompleted);
    // The third kill sets the flag inside the same call; only the panel, the cash and the level
    // flag wait for the delayed win step.
    w.kill(2);
    EXPECT_TRUE(GameManager::IsCompleted);
    EXPECT_EQ(w.counter().text, "0/3");
    // The last kill takes the count from 1 to 0, and the messages logged around that step appear
    // once each.
    EXPECT_EQ(w.log().count("Before Hit1"), 1);
    EXPECT_EQ(w.log().count("After Hit0"), 1);

    w.seconds(1.9);
    EXPECT_FALSE(w.winPanel().activeSelf()) << "the win waits 2 s";
    // 1.9 + 0.2 = 2.1 s, so the two checks bracket the 2 s wait.
    w.seconds(0.2);
    EXPECT_TRUE(w.winPanel().activeSelf());
    EXPECT_FALSE(w.hud().activeSelf());
    EXPECT_EQ(w.engine().prefs().getInt("TotalCash"), 500);
    // Build index 2 with level index 0 gives the flag "level0".
    EXPECT_EQ(w.engine().prefs().getInt("level0"), 1);
    EXPECT_EQ(w.cash().text, "500");
    EXPECT_EQ(w.log().count("level0"), 1);
    EXPECT_EQ(w.time().timeScale, 1.f) << "the world keeps running behind the win panel";

    // One more kill than the level needs: the counter goes negative and nothing else happens.
    w.gm().CheckFleshEnemies();
    EXPECT_EQ(w.counter().text, "-1/3");
    w.seconds(3.0);
    // A second win step would have brought the total to 1000.
    EXPECT_EQ(w.engine().prefs().getInt("TotalCash"), 500);
}

TEST(GameManager, RequestedFailureBlocksALaterWin) {
    LevelWorld w;
    // The failed flag is set at once while the panel waits 2 s, so the kills below land between
    // the two and must not start a win.
    w.gm().levelfail();
    EXPECT_TRUE(GameManager::IsFailed);
    for (int i = 0; i < 3; ++i)
        w.kill(i);
    EXPECT_FALSE(GameManager::IsCompleted);
    w.seconds(2.1);
    EXPECT_TRUE(w.failedPanel().activeSelf());
    EXPECT_FALSE(w.hud().activeSelf());
    EXPECT_EQ(w.time().timeScale, 0.f);
    // The failure left the scale at 0. Time has to run again here, or a wrongly started win would
    // have no chance to show its panel.
    w.time().timeScale = 1.f;
    w.seconds(3.0);
    EXPECT_FALSE(w.winPanel().activeSelf());
    // The key is absent altogether, which is stricter than a total of 0.
    EXPECT_FALSE(w.engine().prefs().hasKey("TotalCash"));
}

TEST(GameManager, StartedWinBlocksALaterFailure) {
    LevelWorld w;
    for (int i = 0; i < 3; ++i)
        w.kill(i);
    // One second in, the win is decided but its panel is not up yet; a failure asked for now must
    // be dropped.
    w.seconds(1.0);
    w.gm().levelfail();
    EXPECT_FALSE(GameManager::IsFailed);
    w.seconds(3.0);
    EXPECT_TRUE(w.winPanel().activeSelf());
    EXPECT_FALSE(w.failedPanel().activeSelf());
}

TEST(GameManager, DeathFreezesTimeAndDeactivatesDiePlayerOnlyOnceTimeRunsAgain) {
    LevelWorld w;
    w.player().getComponent<PlayerVitals>()->hitPoints = 0.f;
    // The controller finds the death by checking hit points each frame, so the value stays at 0
    // over three frames to show that the step is not started again.
    w.frames(3);
    EXPECT_EQ(w.log().count("playerdeath"), 1) << "the death step starts once";
    // The three frames above already used part of the 2 s wait, so 2.0 s more is enough to finish
    // it.
    w.seconds(2.0);
    EXPECT_TRUE(w.failedPanel().activeSelf());
    EXPECT_EQ(w.time().timeScale, 0.f);
    w.seconds(5.0);
    EXPECT_TRUE(w.player().activeSelf()) << "the 0.5 s wait stands still while time is frozen";

    w.time().timeScale = 1.f;
    // 0.4 s and then 0.2 s bracket the 0.5 s wait, which makes progress only from the moment the
    // scale is 1 again.
    w.seconds(0.4);
    EXPECT_TRUE(w.player().activeSelf());
    w.seconds(0.2);
    EXPECT_FALSE(w.player().activeSelf());
}

TEST(GameManager, DeathAfterTheFailedPanelShowsNoSecondPanel) {
    LevelWorld w;
    w.gm().levelfail();
    w.seconds(2.1);
    ASSERT_TRUE(w.failedPanel().activeSelf());
    // Let time run and bring the in-play panels back, as a resume would; a second result step would hide
    // them.
    w.time().timeScale = 1.f;
    w.hud().setActive(true);
    // Hit points below zero count as death just as zero does.
    w.player().getComponent<PlayerVitals>()->hitPoints = -5.f;
    w.seconds(2.2);
    EXPECT_TRUE(w.hud().activeSelf());
    EXPECT_EQ(w.time().timeScale, 1.f);
    // 2.2 + 0.5 = 2.7 s, past the 2 s wait and the 0.5 s wait that follows it.
    w.seconds(0.5);
    EXPECT_FALSE(w.player().activeSelf()) << "the death step still ends by deactivating diePlayer";
}

TEST(GameManager, MissingCriticalReferenceLogsEveryFrameAndSkipsTheDeathCheck) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> take;
    };
    // Each entry clears one reference; any single missing one is enough to stop the death check.
    const Case cases[] = {
        {"levelFailedPanel", [](GameManager& g) { g.levelFailedPanel.reset(); }},
        {"winPanel", [](GameManager& g) { g.winPanel.reset(); }},
        {"fleshEnemyCountText", [](GameManager& g) { g.fleshEnemyCountText.reset(); }},
        {"player (so no playerHealth)", [](GameManager& g) { g.player.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture calls the adjustment after filling in the references and before the first
        // frame, so the controller never starts with the one taken away.
        LevelWorld w({.adjust = c.take});
        w.player().getComponent<PlayerVitals>()->hitPoints = 0.f;
        w.frames(4);
        // One frame runs in the fixture's constructor and four here, which makes five errors.
        EXPECT_EQ(w.log().count(LogLevel::Error,
                                "One or more critical components are not assigned in the GameManager."),
                  5);
        EXPECT_EQ(w.log().count("playerdeath"), 0);
    }
}

TEST(GameManager, LevelIndexOutsideTheArraysIsReportedOnceAndCrashesNothing) {
    // The fixture builds two levels, so index 5 lies outside each per-level array.
    LevelWorld w({.levelIndex = 5});
    // Continue uses the index too, yet it must not add a second report.
    w.gm().Continue();
    for (int i = 0; i < 3; ++i)
        w.kill(i);
    w.seconds(2.5);
    int reports = 0;
    for (const LogEntry& e : w.log().entries()) {
        if (e.level == LogLevel::Error && e.message.find("Level index 5") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(w.counter().text, "0/3") << "the rest of the level still runs";
    EXPECT_TRUE(w.winPanel().activeSelf());
}

TEST(GameManager, WinFlagFollowsTheSceneAndCashIsPaidEverywhere) {
    struct Case {
        int buildIndex;
        const char* flag;  // empty: no flag in this scene
    };
    // The scene picks the prefix and the level index the number: with index 1, scene 2 writes
    // "level1", scene 3 writes "level2_1" and scene 1 writes neither.
    const Case cases[] = {{2, "level1"}, {3, "level2_1"}, {1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        LevelWorld w({.buildIndex = c.buildIndex, .levelIndex = 1});
        for (int i = 0; i < 3; ++i)
            w.kill(i);
        w.seconds(2.1);
        EXPECT_EQ(w.engine().prefs().getInt("TotalCash"), 500);
        for (const char* key : {"level1", "level2_1"}) {
            // Both keys are checked in each scene, so a flag written for the wrong mode is caught;
            // the empty entry matches neither key.
            EXPECT_EQ(w.engine().prefs().hasKey(key), std::string(key) == c.flag) << key;
        }
    }
}

TEST(GameManager, WinningTwiceAddsCashEachTimeAndTheReloadStartsAfresh) {
    LevelWorld w;
    for (int i = 0; i < 3; ++i)
        w.kill(i);
    w.seconds(2.1);
    EXPECT_EQ(w.cash().text, "500");

    // The load runs the fixture's build again, so its accessors now return the new objects, while
    // the stored preferences carry over.
    w.engine().scenes().loadScene(2);
    w.frames(1);
    // This flag and the enemy counter are static and outlive the scene, so the new scene's start
    // has to reset them.
    EXPECT_FALSE(GameManager::IsCompleted);
    EXPECT_EQ(EnemyCount::Enemycounter, 3);
    EXPECT_EQ(w.counter().text, "3/3");
    EXPECT_FALSE(w.winPanel().activeSelf());
    for (int i = 0; i < 3; ++i)
        w.kill(i);
    w.seconds(2.1);
    EXPECT_EQ(w.cash().text, "1000");
    // Cash adds up to 500 + 500, but the level flag is set to 1 and not counted up.
    EXPECT_EQ(w.engine().prefs().getInt("level0"), 1);
}

TEST(GameManager, ContinueSwapsTheCutsceneActorsForThePrey) {
    LevelWorld w({.levelIndex = 1});
    for (auto& p : w.prey())
        p->gameObject().setActive(false);
    // The second round repeats the call on a scene already swapped and must leave the same state.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.gm().Continue();
        EXPECT_FALSE(w.cutsceneActor_->activeSelf());
        // Only the camera of the current level goes off; the other level's camera stays as it was.
        EXPECT_FALSE(w.cameras_[1]->activeSelf());
        EXPECT_TRUE(w.cameras_[0]->activeSelf());
        for (auto& p : w.prey())
            EXPECT_TRUE(p->gameObject().activeSelf());
    }
}

TEST(GameManager, PauseAndResumeSetTheTimeScale) {
    LevelWorld w;
    w.gm().PauseGame();
    EXPECT_EQ(w.time().timeScale, 0.f);
    w.gm().ResumeGame();
    EXPECT_EQ(w.time().timeScale, 1.f);
}

TEST(Playertrigger, PreyTaggedPreyhuntedEnteringTheZoneFailsTheLevel) {
    LevelWorld w;
    GameObject& zone = w.object("FailZone");
    zone.addComponent<Collider>().isTrigger = true;
    zone.addComponent<playertrigger>();
    GameObject& stray = w.object("Stray");
    Collider& strayCollider = stray.addComponent<Collider>();
    GameObject& prey = w.object("Hunted");
    prey.setTag("preyhunted");
    Collider& preyCollider = prey.addComponent<Collider>();

    // The trigger event is raised by hand, so neither object needs a position or a collider size.
    w.engine().raiseTriggerEnter(zone, strayCollider);
    EXPECT_FALSE(GameManager::IsFailed);
    w.engine().raiseTriggerEnter(zone, preyCollider);
    EXPECT_TRUE(GameManager::IsFailed);
    w.seconds(2.1);
    EXPECT_TRUE(w.failedPanel().activeSelf());
    EXPECT_EQ(w.time().timeScale, 0.f);
}

}  // namespace
}  // namespace hunt
