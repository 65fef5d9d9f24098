// The components of the launch scene and the main menu that only the content puts in play, through the
// real scenes and their buttons: the video bonus (rewarded counter and ad hooks), the loading indicator's
// way straight to the menu (SceneLoad), and the game's own messages in the alert panel (a locked level, an
// ad that is not available, progress that could not be saved).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/notices.h"
#include "content/save_failure_alert.h"
#include "support/game_road.h"

namespace hunt::test {
namespace {

class MenuComponents : public GameRoad {
  protected:
    using GameRoad::GameRoad;
    std::string text(const std::string& name) {
        GameObject* o = w.engine().find(name);
        const Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "?";
    }
    bool active(const std::string& name) {
        GameObject* o = w.engine().find(name);
        return o && o->activeInHierarchy();
    }
    bool mrectWanted() { return manager()._bannerShowing[ads::kMrectBannerSlot]; }
    bool mrectVisible() {
        const BannerView* v = manager()._bannerViews[ads::kMrectBannerSlot].get();
        return v && v->visible();
    }
    // The alert on screen, as "title: message", or empty.
    std::string alert() {
        const AlertMessage* a = AlertMessage::instance.get();
        if (!a || !a->alertPanel->activeInHierarchy()) return {};
        return a->titleText->text + ": " + a->messageText->text;
    }
};

// The run's data directory, under a fresh temporary folder. A blocked one has a file where its parent
// should be, so that no save can succeed.
struct DataDir {
    explicit DataDir(bool blocked) : path(dir.path() / (blocked ? "blocker/data" : "data")) {
        if (blocked) std::ofstream(dir.path() / "blocker") << "not a folder";
    }
    EngineConfig config() const {
        EngineConfig c;
        c.dataDir = path;
        return c;
    }
    TempDir dir;
    std::filesystem::path path;
};

// A game whose store is kept between runs.
class ASavedGame : private DataDir, public MenuComponents {
  protected:
    ASavedGame() : DataDir(false), MenuComponents(DataDir::config()) {}
    // The next run on the same data: the privacy panel was accepted, so the splash goes on by itself.
    void nextRunIntoMenu() {
        restart();
        start();
        ASSERT_TRUE(
            runUntil([&] { return w.engine().scenes().activeSceneBuildIndex() == scene::kMainMenu; }));
        ASSERT_TRUE(runUntil([&] { return !network->fullScreenAdShowing(); }));
        w.frames(2);
    }
};

class AnUnsavableGame : private DataDir, public MenuComponents {
  protected:
    AnUnsavableGame() : DataDir(true), MenuComponents(DataDir::config()) {}
};

TEST_F(ASavedGame, TheVideoBonusCountsRewardedVideosTowardItsBonusWithTheMediumRectangleBesideIt) {
    start();
    intoMenu();
    EXPECT_FALSE(active("BonusPanel"));
    ASSERT_TRUE(press("BonusButton"));
    EXPECT_TRUE(mrectWanted());
    EXPECT_TRUE(runUntil([&] { return mrectVisible(); }, 3.0));
    EXPECT_EQ(text("BonusWatchedText"), "0");
    EXPECT_EQ(text("BonusTotalText"), "3");

    // Each video pays the menu's 1000; the third pays as much again and the counter goes.
    EXPECT_EQ(cashFrom("BonusWatchButton"), 1000);
    EXPECT_EQ(text("BonusWatchedText"), "1");
    EXPECT_EQ(text("MenuCashText"), "1000");
    EXPECT_EQ(cashFrom("BonusWatchButton"), 1000);
    EXPECT_EQ(cashFrom("BonusWatchButton"), 2000);
    EXPECT_EQ(w.engine().prefs().getInt("VideoBonusCount"), 3);
    EXPECT_EQ(text("MenuCashText"), "4000");
    EXPECT_FALSE(active("BonusCounter"));
    EXPECT_FALSE(press("BonusWatchButton"));  // it cannot pay twice

    ASSERT_TRUE(press("BonusCloseButton"));
    EXPECT_FALSE(mrectWanted());
    EXPECT_FALSE(mrectVisible());

    // The count is kept: a later run's counter hides itself as soon as the popup opens.
    nextRunIntoMenu();
    ASSERT_TRUE(press("BonusButton"));
    w.frames(1);
    EXPECT_TRUE(active("BonusPanel"));
    EXPECT_FALSE(active("BonusCounter"));
    EXPECT_EQ(text("MenuCashText"), "4000");
}

TEST_F(MenuComponents, TheLoadingIndicatorGoesStraightToTheMenuWhenTapped) {
    start();
    ASSERT_TRUE(press("PrivacyAcceptButton"));
    w.frames(1);
    const double pressed = now();
    ASSERT_TRUE(press("LoadingContinueButton"));
    ASSERT_TRUE(
        runUntil([&] { return w.engine().scenes().activeSceneBuildIndex() == scene::kMainMenu; }, 1.0));
    EXPECT_LT(now() - pressed, 0.1);  // not the splash's 5 s
}

TEST_F(ASavedGame, ALockedLevelsPadlockSaysWhatOpensItUntilTheLevelBeforeIsWon) {
    start();
    intoMenu();
    const struct {
        const char* level;
        const char* lock;
        const char* message;
    } locks[] = {
        {"Mode1Level2Button", "Mode1Level2Lock", "Level locked: Win Meadow to open Pine Ridge."},
        {"Mode1Level3Button", "Mode1Level3Lock", "Level locked: Win Pine Ridge to open Savanna Dusk."},
        {"Mode2Level2Button", "Mode2Level2Lock", "Level locked: Win River Bend to open Frozen Tundra."},
    };
    for (const auto& l : locks) {
        SCOPED_TRACE(l.lock);
        EXPECT_FALSE(press(l.level));  // not interactable: the tap lands on the padlock
        ASSERT_TRUE(press(l.lock));
        EXPECT_EQ(alert(), l.message);
    }
    // A notice hides itself.
    EXPECT_TRUE(runUntil([&] { return alert().empty(); }, content::kNoticeSeconds + 0.1));

    // Once the Meadow is won, Pine Ridge has no padlock to say anything and its button starts the level.
    w.engine().prefs().setInt(progress::levelFlagKey(scene::kMode1Levels, 0), 1);
    nextRunIntoMenu();
    EXPECT_FALSE(press("Mode1Level2Lock"));
    EXPECT_TRUE(alert().empty());
    EXPECT_TRUE(press("Mode1Level2Button"));
}

TEST_F(MenuComponents, ARewardWithNoAdToShowIsSaidInTheAlertPanel) {
    start({"all:fill=0"});
    intoMenu();
    ASSERT_TRUE(press("RewardVideoButton"));
    EXPECT_EQ(alert(), "No ad available: No ad is available right now. Try again later.");
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(runUntil([&] { return alert().empty(); }, content::kNoticeSeconds + 0.1));
}

TEST_F(AnUnsavableGame, AFailedSaveIsSaidOnceAndTheOkButtonClosesIt) {
    start();
    ASSERT_TRUE(press("PrivacyAcceptButton"));  // the first write, and the first failed save
    w.frames(2);
    ASSERT_TRUE(w.engine().prefs().saveFailed());
    EXPECT_EQ(alert().rfind(std::string(content::SaveFailureAlert::kTitle) +
                                ": Your progress may be lost when the game closes: could not save ",
                            0),
              0u)
        << alert();
    ASSERT_TRUE(press("AlertOkButton"));
    EXPECT_TRUE(alert().empty());
    // More writes that fail the same way say nothing more.
    ASSERT_TRUE(runUntil([&] { return w.engine().scenes().activeSceneBuildIndex() == scene::kMainMenu; }));
    ASSERT_TRUE(press("SettingsButton"));
    ASSERT_TRUE(press("HighGraphicsButton"));
    w.frames(3);
    EXPECT_TRUE(w.engine().prefs().saveFailed());
    EXPECT_TRUE(alert().empty());
}

}  // namespace
}  // namespace hunt::test
