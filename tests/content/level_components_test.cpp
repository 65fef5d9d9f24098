// The components of the level scenes that only the content puts in play, through the real scenes and their
// buttons: the HUD's tip that hides on a tap, the win panel's total that follows every reward
// (UpdateCashText), and mode 2's next-level button (mode2).

#include <gtest/gtest.h>

#include <string>

#include "level/level_win_controller.h"
#include "support/content_scenes.h"
#include "support/game_road.h"

namespace hunt::test {
namespace {

using LevelComponents = GameRoad;

TEST_F(LevelComponents, TheHudsTipGoesAtATapAndStaysGone) {
    start();
    intoFirstLevel();
    GameObject* tip = w.engine().find("HuntTipButton");
    ASSERT_NE(tip, nullptr);
    // Pressed in the frame the briefing closed, as a quick thumb would.
    ASSERT_TRUE(press("HuntTipButton"));
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FALSE(press("HuntTipButton"));
    // The HUD comes and goes with the pause panel and the briefing; the tip stays away.
    ASSERT_TRUE(press("PauseButton"));
    ASSERT_TRUE(press("PauseResumeButton"));
    w.frames(2);
    EXPECT_TRUE(w.engine().find("HUD")->activeInHierarchy());
    EXPECT_FALSE(tip->activeInHierarchy());
}

TEST_F(LevelComponents, TheWinPanelsTotalFollowsTheCashRewardPaidAfterTheDoubling) {
    start();
    intoFirstLevel();
    winTheLevel();
    const LevelWinController* screen = GameManager::instance->winPanel->getComponent<LevelWinController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cashFrom("WinDoubleRewardButton"), 1000);
    EXPECT_EQ(screen->totalCashText->text, "Total Cash: 1500");
    EXPECT_EQ(cashFrom("WinCashRewardButton"), 500);
    EXPECT_EQ(screen->totalCashText->text, "Total Cash: 2000");
    EXPECT_TRUE(w.log().contains("Total cash updated: 2000"));
}

using ModeTwoLevels = ContentScenes;

TEST_F(ModeTwoLevels, TheNextLevelButtonGoesOnToTheNextLevelAndAfterTheLastToTheMenu) {
    const struct {
        int level;
        int loads;  // the scene it loads next
        int levelAfter;
    } cases[] = {{0, scene::kMode2Levels, 1}, {1, scene::kMainMenu, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level + 1));
        UIButtonHandler::levelIndex = c.level;
        load(scene::kMode2Levels);
        w.seconds(3.0);  // the Tundra's cutscene brings its elk on
        for (CreatureHealth* h : w.engine().findObjectsOfType<CreatureHealth>())
            if (h->gameObject().compareTag("preyhunted")) h->Kill();
        w.seconds(2.1);
        ASSERT_TRUE(GameManager::instance->winPanel->activeSelf());
        const int loads = w.engine().scenes().loadCount();
        GameObject* next = w.engine().find("WinNextLevelButton");
        ASSERT_TRUE(next && next->getComponent<Button>()->click());
        w.seconds(3.1);
        EXPECT_EQ(w.engine().scenes().loadCount(), loads + 1);
        EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), c.loads);
        EXPECT_EQ(UIButtonHandler::levelIndex, c.levelAfter);
    }
}

}  // namespace
}  // namespace hunt::test
