/*
 * Follows the player from the launch splash to the main menu, then checks the menu's panels, cash
 * texts, rewarded videos and outside links, and last a few small scene components. Both fixtures
 * build their scene and run a frame in SetUp, so a test starts with the components already
 * running. Stored values such as the cash total and the privacy flag are read as a scene starts,
 * so they have to be set before it is loaded. Ads go through a FakeAds object that a test creates
 * only when it wants a facade to be there.
 */
#include "level/progress.h"
#include "menus/dont_destroy_on_load.h"
#include "menus/hide_button_on_click.h"
#include "menus/main_nenu.h"
#include "menus/outside_pages.h"
#include "menus/scene_load.h"
#include "menus/splash_script.h"
#include "support/fake_ads.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// The launch scene with a splash that loads a bare main menu scene.
class SplashTest : public ::testing::Test {
  protected:
    World w;
    // The launch scene's builder fills these references anew on each load, so after a reload they
    // stand for the new objects.
    Ref<SplashScript> splash;
    Ref<GameObject> privacy;
    Ref<GameObject> loading;

    void SetUp() override { registerScenes(); }
    // Also loads the launch scene and runs its first frame, so the splash has already chosen
    // between the panel and the loading screen when a test begins.
    void registerScenes() {
        auto& scenes = w.engine().scenes();
        scenes.registerScene(scene::kLaunch, "Launch", [this](Engine& e) {
            SplashScript& s = e.createObject("Splash").addComponent<SplashScript>();
            GameObject& p = e.createObject("Privacy");
            GameObject& l = e.createObject("Loading");
            l.setActive(false);
            s.PrivacyPanel = Ref<GameObject>(p);
            s.Loading = Ref<GameObject>(l);
            splash = Ref<SplashScript>(s);
            privacy = Ref<GameObject>(p);
            loading = Ref<GameObject>(l);
        });
        scenes.registerScene(scene::kMainMenu, "Menu", [](Engine& e) { e.createObject("Menu"); });
        scenes.loadScene(scene::kLaunch);
        w.frames(1);
    }
    int active() { return w.engine().scenes().activeSceneBuildIndex(); }
};

TEST_F(SplashTest, AFirstRunWaitsForAcceptanceAndALaterRunGoesStraightOn) {
    // A store on disk, so that the restart below is an application restart: "Privacy" is not flushed by
    // Accept and survives through the orderly exit's flush.
    TempDir data;
    EngineConfig c;
    c.dataDir = data.path();
    // A world of its own, because the fixture's world is not given this data directory. Its
    // builder keeps no references, so the checks below look objects up by name.
    World run(c);
    // Called once per application start: the scenes have to be registered again after the restart.
    auto setUp = [&] {
        run.engine().scenes().registerScene(scene::kLaunch, "Launch", [](Engine& e) {
            SplashScript& s = e.createObject("Splash").addComponent<SplashScript>();
            GameObject& p = e.createObject("Privacy");
            GameObject& l = e.createObject("Loading");
            l.setActive(false);
            s.PrivacyPanel = Ref<GameObject>(p);
            s.Loading = Ref<GameObject>(l);
        });
        run.engine().scenes().registerScene(scene::kMainMenu, "Menu",
                                            [](Engine& e) { e.createObject("Menu"); });
        run.engine().scenes().loadScene(scene::kLaunch);
        run.frames(1);
    };
    setUp();
    // Twice the five-second loading wait, so a countdown that ran behind the panel would have
    // shown itself by now.
    run.seconds(10.0);
    EXPECT_EQ(run.engine().scenes().activeSceneBuildIndex(), scene::kLaunch);  // the panel waits
    run.engine().find("Splash")->getComponent<SplashScript>()->Accept();
    EXPECT_FALSE(run.engine().find("Privacy"));
    EXPECT_TRUE(run.engine().find("Loading"));
    // The five seconds count from Accept and not from the start of the scene: at 4.9 s the launch
    // scene is still up, at 5.1 s the menu is.
    run.seconds(4.9);
    EXPECT_EQ(run.engine().scenes().activeSceneBuildIndex(), scene::kLaunch);
    run.seconds(0.2);
    EXPECT_EQ(run.engine().scenes().activeSceneBuildIndex(), scene::kMainMenu);

    run.restart();
    setUp();
    EXPECT_FALSE(run.engine().find("Privacy"));
    EXPECT_TRUE(run.engine().find("Loading"));
    // Nobody accepts anything in this second run, so the same five seconds count from the start of
    // the scene.
    run.seconds(5.05);
    EXPECT_EQ(run.engine().scenes().activeSceneBuildIndex(), scene::kMainMenu);
}

TEST_F(SplashTest, OnlyAPrivacyFlagOfOneSkipsThePanelAndThePolicyLinkOpensItsAddress) {
    splash->Privacy();
    EXPECT_EQ(w.engine().application().openedUrls().back(), splash->privacyPolicyUrl);
    w.engine().prefs().setInt("Privacy", 2);
    // The flag is read as the splash starts, so the new value counts only after the scene has been
    // loaded again.
    w.engine().scenes().loadScene(scene::kLaunch);
    w.frames(1);
    // The flag is 2, not 1, and the splash must treat that as not accepted: the panel is up and
    // loading has not begun.
    EXPECT_TRUE(privacy->activeSelf());
    EXPECT_FALSE(loading->activeSelf());
}

class MenuTest : public ::testing::Test {
  protected:
    World w;
    Ref<MainNenu> menu;
    // Plain pointers into the menu scene, good for as long as it stays loaded; no menu test loads
    // another one.
    std::vector<Text*> cash;
    Ref<GameObject> exitPanel, settingPanel, menuPanel;

    void SetUp() override {
        // Stored before the scene is built, so the menu finds it when it first fills the cash
        // texts.
        w.engine().prefs().setInt("TotalCash", 700);
        w.loadScene(scene::kMainMenu, [this](Engine& e) {
            MainNenu& m = e.createObject("Canvas").addComponent<MainNenu>();
            for (int i = 0; i < 2; ++i) {
                cash.push_back(&e.createObject("Cash" + std::to_string(i)).addComponent<Text>());
                m.TotalCash.emplace_back(cash.back());
            }
            m.TotalCash.emplace_back(nullptr);  // a missing text is skipped
            exitPanel = Ref<GameObject>(e.createObject("Exit"));
            settingPanel = Ref<GameObject>(e.createObject("Settings"));
            menuPanel = Ref<GameObject>(e.createObject("MenuPanel"));
            m.ExitPanel = exitPanel;
            m.SettingPanel = settingPanel;
            m.MainMenuPanel = menuPanel;
            menu = Ref<MainNenu>(m);
        });
        // Set after the scene is built but before this frame, so the menu itself has to bring time
        // back to 1.
        w.time().timeScale = 0.f;  // left a paused level
        w.frames(1);
    }
};

TEST_F(MenuTest, StartShowsTheCashRunsTimeAndKeepsTheScreenOn) {
    EXPECT_EQ(cash[0]->text, "700");
    EXPECT_EQ(cash[1]->text, "700");
    EXPECT_EQ(w.time().timeScale, 1.f);
    EXPECT_EQ(w.engine().device().sleepTimeout, SleepTimeout::NeverSleep);
    // All three panels are built active, so the menu must have hidden these two at start and left
    // its own panel alone.
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_FALSE(settingPanel->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());
}

TEST_F(MenuTest, SettingsAndExitShowOnePanelAtATime) {
    menu->SettingButton();
    EXPECT_TRUE(settingPanel->activeSelf());
    EXPECT_FALSE(menuPanel->activeSelf());
    menu->SettingOk();
    EXPECT_FALSE(settingPanel->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());
    // Created after the settings panel was used, so the recorded calls belong to the exit panel
    // alone: the banner is shown when it opens and hidden again on No.
    FakeAds ads;
    menu->ExitButton();
    EXPECT_TRUE(exitPanel->activeSelf());
    EXPECT_FALSE(menuPanel->activeSelf());
    menu->ExitNo();
    EXPECT_FALSE(exitPanel->activeSelf());
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBanner_Admob 2", "HideBanner_Admob 2"}));
    menu->ExitYes();
    EXPECT_TRUE(w.engine().quitRequested());
}

TEST_F(MenuTest, TwoGrantedVideosAddTwoThousandAndAVideoWithoutAFacadeDoesNothing) {
    menu->VideoReword();
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 700);
    FakeAds ads;
    // Each grant adds 1000 to the stored total: 700, then 1700, then 2700. The second round shows
    // that the reward is added to the current total and can be earned more than once.
    for (int i = 0; i < 2; ++i) {
        menu->VideoReword();
        ads.grant();
    }
    EXPECT_EQ(progress::totalCash(w.engine().prefs()), 2700);
    EXPECT_EQ(cash[0]->text, "2700");
    EXPECT_EQ(cash[1]->text, "2700");
    menu->VideoReword();  // not granted: nothing changes
    EXPECT_EQ(cash[0]->text, "2700");
}

TEST_F(MenuTest, OutsidePagesOpenTheirSettings) {
    // A reference to the menu's own settings, so the addresses set below are the ones its buttons
    // open.
    OutsidePages& pages = menu->pages;
    pages.menuPrivacyPolicy = "https://a.example/pp";
    pages.storeAppDetails = "https://s.example/details";
    pages.developerPage = "https://s.example/dev";
    w.engine().application().identifier = "com.test.app";
    menu->PP();
    menu->RS();
    menu->MoreGame();
    // Only the store address is extended, with "?id=" and the application's identifier; the other
    // two are opened just as they are set.
    EXPECT_EQ(w.engine().application().openedUrls(),
              (std::vector<std::string>{"https://a.example/pp", "https://s.example/details?id=com.test.app",
                                        "https://s.example/dev"}));
}

// Puts three components into one scene that moves on by itself: SceneLoad goes to the menu without
// any press, and the keeper has to survive that change while the object that caused it goes with
// its scene.
TEST(SmallMenuComponents, SceneLoadDontDestroyOnLoadAndHideButtonOnClick) {
    World w;
    w.engine().scenes().registerScene(scene::kMainMenu, "Menu", [](Engine& e) { e.createObject("Menu"); });
    w.loadScene(scene::kLaunch, [](Engine& e) {
        e.createObject("Keeper").addComponent<DontDestroyOnLoad>();
        GameObject& b = e.createObject("OneShot");
        b.addComponent<Button>();
        b.addComponent<HideButtonOnClick>();
        e.createObject("Jump").addComponent<SceneLoad>();
    });
    w.frames(1);
    // Fetched and clicked before the next frame, because that frame brings the menu and the button
    // goes away with the old scene.
    GameObject* oneShot = w.engine().find("OneShot");
    ASSERT_TRUE(oneShot);
    oneShot->getComponent<Button>()->click();
    EXPECT_FALSE(oneShot->activeSelf());
    w.frames(1);
    EXPECT_EQ(w.engine().scenes().activeSceneBuildIndex(), scene::kMainMenu);
    EXPECT_TRUE(w.engine().find("Keeper"));
    EXPECT_FALSE(w.engine().find("Jump"));
}

}  // namespace
}  // namespace hunt::test
