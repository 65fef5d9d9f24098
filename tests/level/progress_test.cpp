// The progress rules: cash only ever grows, and holds at the largest total the store keeps.

#include <gtest/gtest.h>

#include <limits>

#include "level/level_win_controller.h"
#include "level/progress.h"
#include "menus/main_nenu.h"
#include "platform/kit.h"
#include "support/content_scenes.h"

namespace hunt::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

TEST(Progress, AddingCashNeverLowersTheTotalAndSaturates) {
    struct Case {
        const char* name;
        int start;
        int amount;
        int expected;
    };
    const Case cases[] = {
        {"a first win", 0, 500, 500},
        {"just under the limit", kMax - 500, 500, kMax},
        {"past the limit", kMax - 100, 1000, kMax},
        {"at the limit", kMax, 500, kMax},
        {"a total that had wrapped negative grows again", -600, 500, -100},
        {"a negative amount lowers nothing", 100, -50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.engine().prefs().setInt(progress::kTotalCash, c.start);
        EXPECT_EQ(progress::addCash(w.engine().prefs(), c.amount), c.expected);
        EXPECT_EQ(w.engine().prefs().getInt(progress::kTotalCash), c.expected);
    }
}

// Through the real scenes: a win, the in-level reward, the doubled win reward and the menu's video all pay a
// rich player's store up to the limit and no further.
using CashContent = ContentScenes;

TEST_F(CashContent, EveryPayoutOfTheRealScenesHoldsAtTheLimit) {
    PrefsStore& prefs = w.engine().prefs();
    prefs.setInt(progress::kTotalCash, kMax - 200);
    load(scene::kMode1Levels);
    for (const char* deer : {"Deer 1", "Deer 2", "Deer 3"})
        w.engine().find(deer)->getComponent<CreatureHealth>()->Kill();
    w.seconds(2.1);
    ASSERT_TRUE(w.engine().find("WinPanel"));
    EXPECT_EQ(prefs.getInt(progress::kTotalCash), kMax);
    EXPECT_EQ(w.engine().find("CashTotal")->getComponent<Text>()->text, "2147483647");

    w.engine().findObjectOfType<LevelWinController>()->OnAdCompleted();
    EXPECT_EQ(prefs.getInt(progress::kTotalCash), kMax);
    EXPECT_EQ(w.engine().find("TotalCashText")->getComponent<Text>()->text, "Total Cash: 2147483647");
    w.engine().findObjectOfType<UIButtonHandler>()->rewardlevel();
    EXPECT_EQ(w.engine().find("RewardIncreasedText")->getComponent<Text>()->text, "2147483647");

    load(scene::kMainMenu);
    w.engine().findObjectOfType<MainNenu>()->OnAdCompleted();
    EXPECT_EQ(prefs.getInt(progress::kTotalCash), kMax);
    EXPECT_EQ(w.engine().find("MenuCashText")->getComponent<Text>()->text, "2147483647");
}

}  // namespace
}  // namespace hunt::test
