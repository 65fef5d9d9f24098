/*
 * Drives the navigation buttons of UIButtonHandler in small hand-built scenes and checks which
 * scene comes up, what the prefs hold and what happens to the time scale. SetUp only registers the
 * scenes; a test has to call load before it uses nav(), because the scene builder is what creates
 * the handler and stores the reference. A press is a plain method call, after which the test steps
 * frames until the delayed load is due. The level index is static, so it outlives a scene change
 * and carries the chosen level into the next scene.
 */
#include "level/ui_button_handler.h"

#include "level/enemy_count.h"
#include "level/game_manager.h"
#include "level/progress.h"
#include "support/fake_ads.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Shared by the menu buttons and the level lists. Some tests write the last index out as 2, and
// the unlock table has three entries per mode, so a change here has to be carried through to them.
constexpr int kLevels = 3;

// A menu scene with the level-select buttons of both modes, and two level scenes of kLevels levels with the
// in-level handler. Each scene records the handler it built, for the test to press.
class LevelNavigationTest : public ::testing::Test {
  protected:
    World w;
    // Reassigned by each scene build, so after a scene change it stands for the new scene's
    // handler. A test that keeps its own reference across a load would be left with the old one.
    Ref<UIButtonHandler> handler;
    Ref<GameObject> pausePanel;

    void SetUp() override {
        auto& scenes = w.engine().scenes();
        scenes.registerScene(scene::kMainMenu, "Menu", [this](Engine& e) { buildMenu(e); });
        scenes.registerScene(scene::kMode1Levels, "Mode 1", [this](Engine& e) { buildLevel(e); });
        scenes.registerScene(scene::kMode2Levels, "Mode 2", [this](Engine& e) { buildLevel(e); });
    }

    // The extra frame lets the scene's components start. The pause test depends on it: the pause
    // panel is built active and is expected to be hidden by the time this returns.
    void load(int index) {
        w.engine().scenes().loadScene(index);
        w.frames(1);
    }
    int active() { return w.engine().scenes().activeSceneBuildIndex(); }
    // Restart and next level load the scene that is already active, so active() cannot show that
    // they worked; the count can.
    int loads() { return w.engine().scenes().loadCount(); }
    UIButtonHandler& nav() { return *handler.get(); }

    std::vector<Ref<GameObject>> levelButtons(Engine& e, const std::string& prefix) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < kLevels; ++i) {
            GameObject& b = e.createObject(prefix + std::to_string(i));
            // Built locked, so a button that is found interactable later was opened by the handler
            // and not by this setup.
            b.addComponent<Button>().interactable = false;
            // The order of the two children matters: the unlock test reads child 0 as the label
            // and child 1 as the lock.
            e.createObject("Label", &b.transform());
            e.createObject("Lock", &b.transform());
            out.emplace_back(b);
        }
        return out;
    }
    void buildMenu(Engine& e) {
        UIButtonHandler& h = e.createObject("Canvas").addComponent<UIButtonHandler>();
        h.mode1levelbuttons = levelButtons(e, "Mode1Button");
        h.mode2levelbuttons = levelButtons(e, "Mode2Button");
        handler = Ref<UIButtonHandler>(h);
    }
    // Serves both level scenes. The mode is therefore told apart by the scene's build index alone,
    // not by anything in the objects built here.
    void buildLevel(Engine& e) {
        GameObject& canvas = e.createObject("Canvas");
        UIButtonHandler& h = canvas.addComponent<UIButtonHandler>();
        GameObject& pause = e.createObject("PausePanel", &canvas.transform());
        h.pausePanel = Ref<GameObject>(pause);
        GameObject& noLoading = e.createObject("Noloading", &canvas.transform());
        // Starts hidden, so the skip test can tell that the skip itself brought it up.
        noLoading.setActive(false);
        h.Noloading = Ref<GameObject>(noLoading);
        h.rewardincreased = Ref<Text>(e.createObject("RewardText").addComponent<Text>());
        handler = Ref<UIButtonHandler>(h);
        pausePanel = Ref<GameObject>(pause);

        GameManager& gm = e.createObject("GameManager").addComponent<GameManager>();
        GameObject& player = e.createObject("Player");
        player.addComponent<PlayerVitals>();
        gm.player = Ref<GameObject>(player);
        gm.fleshEnemyCountText = Ref<Text>(e.createObject("Counter").addComponent<Text>());
        GameObject& failed = e.createObject("Failed");
        failed.setActive(false);
        gm.levelFailedPanel = Ref<GameObject>(failed);
        GameObject& win = e.createObject("Win");
        win.setActive(false);
        gm.winPanel = Ref<GameObject>(win);
        // The four lists grow together, which keeps one level index valid in all of them: indices
        // 0 to 2 exist, and 2 is the last level for next and skip.
        for (int i = 0; i < kLevels; ++i) {
            GameObject& level = e.createObject("Level" + std::to_string(i));
            level.setActive(false);
            gm.levels.emplace_back(level);
            gm.Startpos.emplace_back(e.createObject("Start", &level.transform()));
            gm.CutsceneCamera.emplace_back(e.createObject("Camera", &level.transform()));
            gm.animalpic.push_back(Picture{"Deer"});
        }
        e.createObject("EnemyCount").addComponent<EnemyCount>();
    }
};

// Every case starts with time stopped. The expected wait is one fixed second plus delayTime: 3 s
// for a delay of 2, 1.5 s for a delay of 0.5.
TEST_F(LevelNavigationTest, ASceneChangeTakesOnePlusDelayTimeFromThePressAndRestoresTimeFirst) {
    struct Case {
        const char* name;
        int from;
        float delayTime;
        std::function<void(UIButtonHandler&)> press;
        int to;
    };
    const Case cases[] = {
        {"level select, mode 1", scene::kMainMenu, 2.f, [](UIButtonHandler& h) { h.LoadMode1(1); },
         scene::kMode1Levels},
        {"level select, mode 2", scene::kMainMenu, 0.5f, [](UIButtonHandler& h) { h.LoadMode2(2); },
         scene::kMode2Levels},
        {"restart", scene::kMode2Levels, 2.f, [](UIButtonHandler& h) { h.RestartLevel(); },
         scene::kMode2Levels},
        {"main menu", scene::kMode1Levels, 1.f, [](UIButtonHandler& h) { h.GoToMainMenu(); },
         scene::kMainMenu},
        {"next level", scene::kMode1Levels, 2.f, [](UIButtonHandler& h) { h.LoadNextLevel(); },
         scene::kMode1Levels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is static and the level-select cases change it. Left at 2, it would make the
        // "next level" case start on the last level and end in the menu instead of the level
        // scene.
        UIButtonHandler::levelIndex = 0;
        load(c.from);
        nav().delayTime = c.delayTime;
        w.time().timeScale = 0.f;  // paused, or a failed level
        const int before = loads();
        c.press(nav());
        // Checked before any frame has run, so the press itself has to restore time and not some
        // later step of the sequence.
        EXPECT_EQ(w.time().timeScale, 1.f);
        const double pressedAt = w.time().time;
        // Waits for the load count to change, since the scene index stays the same in two of the
        // cases. With time running, the limit of ten seconds turns a load that never comes into a
        // failed check.
        while (loads() == before && w.time().time - pressedAt < 10.0)
            w.frames(1);
        EXPECT_EQ(active(), c.to);
        // Each wait ends on the first frame at or after its due time and the load happens on the frame after
        // the last one: a few frames of slack, never early.
        EXPECT_NEAR(w.time().time - pressedAt, 1.0 + c.delayTime, 4.0 / 60.0);
        // The check above would also accept a load up to 4/60 s early; this one removes that side.
        // With a delay of 2, the accepted range is 3.0 to about 3.067 s.
        EXPECT_GE(w.time().time - pressedAt, 1.0 + c.delayTime);
    }
}

// Mode 1 keeps its flags under "level" plus the index, mode 2 under "level2_" plus the index. Here
// mode 1 holds 1, 2 and nothing, which must give open, locked, locked.
TEST_F(LevelNavigationTest, OnlyAFlagOfExactlyOneUnlocksTheButtonAtItsPosition) {
    PrefsStore& prefs = w.engine().prefs();
    // The flags have to be stored before the menu is loaded, because the buttons are set up as the
    // scene starts.
    prefs.setInt("level0", 1);
    prefs.setInt("level1", 2);
    prefs.setInt("level2_2", 1);
    prefs.setInt("level2_0", 0);
    load(scene::kMainMenu);
    const struct {
        const char* name;
        // Refers to the handler's own list, so it holds only while this menu scene stays loaded.
        std::vector<Ref<GameObject>>& buttons;
        std::vector<bool> open;
    } modes[] = {{"mode 1", nav().mode1levelbuttons, {true, false, false}},
                 {"mode 2", nav().mode2levelbuttons, {false, false, true}}};
    for (const auto& m : modes) {
        for (int i = 0; i < kLevels; ++i) {
            SCOPED_TRACE(std::string(m.name) + " button " + std::to_string(i));
            GameObject* b = m.buttons[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(b->getComponent<Button>()->interactable, m.open[static_cast<std::size_t>(i)]);
            // The lock must show exactly when the button is closed, while the label below stays
            // visible in both states.
            EXPECT_EQ(b->transform().children()[1]->gameObject().activeSelf(),
                      !m.open[static_cast<std::size_t>(i)]);
            EXPECT_TRUE(b->transform().children()[0]->gameObject().activeSelf());
        }
    }
}

TEST_F(LevelNavigationTest, NextAndSkipOnAModesLastLevelGoToTheMenuAndSkipWritesNoFlagThere) {
    for (const bool useSkip : {false, true}) {
        SCOPED_TRACE(useSkip ? "skip" : "next");
        // Set anew in each round and before the load, so that both rounds begin on index 2, the
        // last level.
        UIButtonHandler::levelIndex = kLevels - 1;
        load(scene::kMode2Levels);
        if (useSkip)
            nav().skiplevel();
        else
            nav().LoadNextLevel();
        EXPECT_EQ(UIButtonHandler::levelIndex, kLevels - 1);
        // Long enough for the fixed second plus the handler's own delayTime, which this test
        // leaves as it is.
        w.seconds(3.1);
        EXPECT_EQ(active(), scene::kMainMenu);
        EXPECT_FALSE(w.engine().prefs().hasKey("level2_" + std::to_string(kLevels - 1)));
    }
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 0);
}

TEST_F(LevelNavigationTest, SkipBeforeTheLastLevelMarksItDoneAndAdvances) {
    UIButtonHandler::levelIndex = 1;
    load(scene::kMode1Levels);
    nav().skiplevel();
    // No frame has run since the press: the flag and the index are written at once, and the load
    // follows later. The flag is that of level 1, the level being left, not of level 2, the one
    // moved to.
    EXPECT_EQ(w.engine().prefs().getInt("level1", 0), 1);
    EXPECT_EQ(UIButtonHandler::levelIndex, 2);
    EXPECT_TRUE(nav().Noloading->activeSelf());
    nav().ShowAdNotAvailablePanel();
    EXPECT_FALSE(nav().Noloading->activeSelf());
    const int before = loads();
    w.seconds(3.1);
    // Exactly one load is expected. The active scene is the same before and after, so the next
    // check alone would also pass if nothing had been loaded.
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(active(), scene::kMode1Levels);
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 0);  // a skip pays nothing
}

// Starting from index 0, the presses give 1, then 2, then 2 again. No frame runs between them, so
// each press has to test the bound against the current index and not against the level the scene
// was loaded with.
TEST_F(LevelNavigationTest, NextPressedTwiceAdvancesTwiceCheckingTheBoundEachTime) {
    load(scene::kMode1Levels);
    nav().LoadNextLevel();
    nav().LoadNextLevel();
    EXPECT_EQ(UIButtonHandler::levelIndex, 2);
    nav().LoadNextLevel();  // now on the last level: to the menu, index kept
    EXPECT_EQ(UIButtonHandler::levelIndex, 2);
}

TEST_F(LevelNavigationTest, TheLastLevelButtonPressedWinsWhenTwoSequencesRun) {
    load(scene::kMainMenu);
    nav().LoadMode1(0);
    w.seconds(0.5);
    nav().LoadMode1(2);
    // This is 3.1 s after the first press, so the first sequence has done its load, while the
    // second was started half a second later. The index is shared, and the later press has already
    // set it to 2, so that is the level which comes up.
    w.seconds(2.6);
    EXPECT_EQ(active(), scene::kMode1Levels);
    EXPECT_EQ(UIButtonHandler::levelIndex, 2);
}

TEST_F(LevelNavigationTest, RewardedOperationsWaitForTheFacadeAndDoNothingWithoutIt) {
    load(scene::kMode1Levels);
    w.time().timeScale = 0.f;
    nav().skip();  // no facade: only the time scale changes
    nav().reward();
    EXPECT_EQ(w.time().timeScale, 1.f);
    EXPECT_FALSE(nav().Noloading->activeSelf());

    // Created only now, so the presses above ran without a facade and leave no entry in ads.calls.
    FakeAds ads;
    nav().reward();
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 0);  // not before the grant
    ads.grant();
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 500);
    EXPECT_EQ(nav().rewardincreased->text, "500");

    // Without the grant on the next line, neither the flag of level 0 nor the index would move.
    nav().skip();
    ads.grant();
    EXPECT_EQ(w.engine().prefs().getInt("level0", 0), 1);
    EXPECT_EQ(UIButtonHandler::levelIndex, 1);
    // The whole list is compared, order included: one rewarded request for each of the two
    // presses, and the banner calls only after the second request.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowRewardedAd 0", "ShowRewardedAd 0",
                                                   "HideBanner_Admob 2", "HideBanner_Admob 2"}));
    // Just past the fixed first second of the scene change, so the interstitial is expected before
    // the delayTime part of the wait is over.
    w.seconds(1.05);
    EXPECT_EQ(ads.calls.back(), "ShowInterstitial 0");
}

TEST_F(LevelNavigationTest, PauseFreezesTimeAndResumeRestoresIt) {
    load(scene::kMode1Levels);
    EXPECT_FALSE(pausePanel->activeSelf());  // hidden at start
    nav().OpenPausePanel();
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(w.time().timeScale, 0.f);
    nav().ResumeGame();
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(w.time().timeScale, 1.f);

    nav().pausePanel.reset();  // without a panel, pausing leaves time alone
    nav().OpenPausePanel();
    EXPECT_EQ(w.time().timeScale, 1.f);
}

// The quit is only recorded as a request by the engine, so the test process carries on and can
// check it.
TEST_F(LevelNavigationTest, QuitLogsAndEndsTheApplication) {
    load(scene::kMode1Levels);
    nav().QuitGame();
    EXPECT_EQ(w.log().count(LogLevel::Info, "Quitting the game..."), 1);
    EXPECT_TRUE(w.engine().quitRequested());
}

}  // namespace
}  // namespace hunt::test
