// The main menu scene: the menu panel with the cash texts, the level select of both modes (every level after
// the first of a mode carries a lock that its predecessor's win removes), the settings panel (graphics and
// volume), the exit confirmation, the rewarded-video button, the video bonus and the outside-page links.
//
// The look-sensitivity slider is not here but in the level scenes' pause settings: it drives the player's
// look controller, and the menu scene has no player (the slider would only warn here).

#include <string>

#include "ads/ad_event_controller.h"
#include "ads/ads_facade.h"
#include "ads/rewarded_counter.h"
#include "content/bindings.h"
#include "content/builder.h"
#include "content/label_watch.h"
#include "content/levels.h"
#include "content/notices.h"
#include "content/scenes.h"
#include "level/ui_button_handler.h"
#include "menus/graphic_settings_controller.h"
#include "menus/main_nenu.h"
#include "menus/volume_settings.h"

namespace hunt::content {

namespace {

// A locked level's padlock covers its button, so a tap on a locked level lands on the padlock, which says
// what opens the level. Unlocking hides the padlock and the tap reaches the level button again.
void lock(Builder& b, Button& levelButton, const std::string& name, const std::string& before,
          const std::string& level) {
    Image& padlock = b.image(name, &levelButton.transform(), Picture{"Padlock"});
    padlock.gameObject().addComponent<Button>().onClick.addListener(
        [message = "Win " + before + " to open " + level + "."] { showNotice("Level locked", message); });
}

// The level-select buttons of one mode. The first level is always open; every later level's button starts
// locked (not interactable, its "Lock" overlay as second child) and sits at the position of the level before
// it in the handler's array, because a won level's flag unlocks the button at its own position.
std::vector<Ref<GameObject>> levelButtons(Builder& b, Transform* parent, UIButtonHandler& handler, int mode,
                                          const std::vector<LevelSpec>& levels) {
    std::vector<Ref<GameObject>> unlockable;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string name =
            "Mode" + std::to_string(mode) + "Level" + std::to_string(index + 1) + "Button";
        Button& button = b.button(name, parent, std::to_string(index + 1) + " " + levels[i].name);
        if (mode == 1)
            button.onClick.bind(handler, [index](UIButtonHandler& h) { h.LoadMode1(index); });
        else
            button.onClick.bind(handler, [index](UIButtonHandler& h) { h.LoadMode2(index); });
        if (i == 0) continue;
        button.interactable = false;
        lock(b, button, name.substr(0, name.size() - 6) + "Lock", levels[i - 1].name, levels[i].name);
        unlockable.emplace_back(button.gameObject());
    }
    return unlockable;
}

// The controls sit on the panel, but the components that load and apply the stored settings sit on `host`,
// which stays active: the menu hides the panel before a component on it would start, and stored settings
// must apply as soon as the menu comes up, with their listeners bound before the panel can first open.
void buildSettingsPanel(Builder& b, GameObject& panel, GameObject& host, MainNenu& menu) {
    Transform* s = &panel.transform();
    b.text("SettingsTitle", s, "Settings", Builder::kTitleSize);

    b.text("GraphicsHeading", s, "Graphics");
    GraphicSettingsController& graphics = host.addComponent<GraphicSettingsController>();
    struct Step {
        const char* name;
        const char* label;
        void (GraphicSettingsController::*set)();
    };
    const Step steps[] = {{"SmoothGraphicsButton", "Smooth", &GraphicSettingsController::SetSmoothGraphics},
                          {"HighGraphicsButton", "High", &GraphicSettingsController::SetHighGraphics},
                          {"UltraGraphicsButton", "Ultra", &GraphicSettingsController::SetUltraGraphics}};
    for (int i = 0; i < 3; ++i) {
        Button& button = b.button(steps[i].name, s, steps[i].label, graphics, steps[i].set);
        button.onClick.bind(graphics, [i](GraphicSettingsController& g) { g.Changebtns(i); });
        // The highlight as authored: on the smooth step, which is what a first run sets.
        graphics.Goldenselector.emplace_back(
            b.image("Highlight", &button.transform(), Picture{"Golden frame"}).gameObject());
        if (i != 0) graphics.Goldenselector.back()->setActive(false);
    }

    panel.addComponent<GraphicsStepLabel>().text = Ref<Text>(b.text("GraphicsStepText", s, "", 28));

    VolumeSettings& volume = host.addComponent<VolumeSettings>();
    b.text("MusicLabel", s, "Music");
    volume.musicSlider = Ref<Slider>(b.slider("MusicSlider", s, 0.75f));
    b.text("EffectsLabel", s, "Effects");
    volume.SFXSlider = Ref<Slider>(b.slider("EffectsSlider", s, 0.75f));

    b.button("SettingsOkButton", s, "OK", menu, &MainNenu::SettingOk);
}

// The video bonus: a popup over the menu that counts the rewarded videos watched there, each worth the
// menu's 1000 cash, toward a bonus of another 1000 on the third. The count is kept in the store, so it
// carries over between visits and runs; once the bonus is paid the counter hides for good. While the popup
// is up, the medium-rectangle banner shows beside it, through its ad hooks.
constexpr int kBonusVideos = 3;
constexpr const char* kBonusStoreKey = "VideoBonusCount";

GameObject& buildVideoBonus(Builder& b, Transform* canvas, Transform* menuPanel, MainNenu& menu) {
    GameObject& popup = b.panel("BonusPanel", canvas, false);
    Transform* p = &popup.transform();
    AdEventController& hooks = popup.addComponent<AdEventController>();
    hooks.whenEnabled.bind(hooks, &AdEventController::Show_MrectBanner_BottomLeft);
    hooks.whenDisabled.bind(hooks, &AdEventController::Hide_MrectBanner_BottomLeft);
    setActiveOnClick(b.button("BonusButton", menuPanel, "Video Bonus"), popup, true);
    b.text("BonusTitle", p, "Video Bonus", 32);

    GameObject& counterObject = b.object("BonusCounter", p);
    counterObject.addComponent<AudioSource>();  // the counter finds it on its object
    RewardedCounter& counter = counterObject.addComponent<RewardedCounter>();
    Transform* k = &counterObject.transform();
    // Wrapped on two lines, so that the popup fits a phone held upright.
    Text& info = b.text("BonusInfo", k, "Every video pays 1000 cash, and the third one 1000 more.");
    info.wordWrap = true;
    info.gameObject().addComponent<RectTransform>().setSize(640.f, 0.f);
    counter._StoreKey = kBonusStoreKey;
    counter._TotalCount = kBonusVideos;
    // "0 of 3" on one line.
    Transform* count = &b.line("BonusCountLine", k).transform();
    counter._WatchedCountText = Ref<Text>(b.text("BonusWatchedText", count, "0", 40));
    b.text("BonusOfText", count, "of", 40);
    counter._TotalCountText = Ref<Text>(b.text("BonusTotalText", count, std::to_string(kBonusVideos), 40));
    counter._CounterSound = AudioClip{"Coin", 0.4f};
    counter._RewardSound = AudioClip{"Cash register", 1.2f};
    // The bonus is one more video's reward; then the counter goes, so that it cannot pay twice.
    counter._OnRewarded.bind(menu, &MainNenu::OnAdCompleted);
    counter._OnRewarded.bind(counter, &RewardedCounter::Destroyit);
    b.button("BonusWatchButton", k, "Watch a video")
        .onClick.bind(counter, [m = Ref<MainNenu>(menu)](RewardedCounter& c) {
            AdsFacade* ads = adsFacade();
            if (!ads) return;
            ads->ShowRewardedAd(ads::kRewardedIndex,
                                [m, ref = Ref<RewardedCounter>(c)] {
                                    if (MainNenu* menu = m.get()) menu->OnAdCompleted();
                                    if (RewardedCounter* counter = ref.get()) counter->Rewarded();
                                },
                                {});
        });
    setActiveOnClick(b.button("BonusCloseButton", p, "Close"), popup, false);
    return popup;
}

}  // namespace

void buildMainMenuScene(Engine& engine) {
    Builder b(engine);
    GameObject& canvas = b.object("Canvas");
    canvas.addComponent<RectTransform>().setSize(1920.f, 1080.f);
    Transform* c = &canvas.transform();
    MainNenu& menu = canvas.addComponent<MainNenu>();
    AudioSource& music = b.object("MenuMusic").addComponent<AudioSource>();
    music.clip = AudioClip{"Menu music", 16.f};
    music.loop = true;
    music.playOnAwake = true;
    music.mixerGroup = "music";
    UIButtonHandler& handler = canvas.addComponent<UIButtonHandler>();

    GameObject& menuPanel = b.panel("MainMenuPanel", c, true);
    Transform* m = &menuPanel.transform();
    b.text("GameTitle", m, "HUNT", 120);
    // The menu writes the bare total into its cash texts; a label beside each says what the number is.
    const auto cash = [&](const char* line, const char* label, const char* number) {
        Transform* l = &b.line(line, m).transform();
        b.text(label, l, "Cash");
        menu.TotalCash.emplace_back(b.text(number, l, "0"));
    };
    cash("MenuCash", "MenuCashLabel", "MenuCashText");
    b.button("RewardVideoButton", m, "Free 1000 Cash", menu, &MainNenu::VideoReword);
    b.button("SettingsButton", m, "Settings", menu, &MainNenu::SettingButton);
    b.button("ExitButton", m, "Exit", menu, &MainNenu::ExitButton);
    b.button("PrivacyPolicyButton", m, "Privacy Policy", menu, &MainNenu::PP);
    b.button("RateUsButton", m, "Rate Us", menu, &MainNenu::RS);
    b.button("MoreGamesButton", m, "More Games", menu, &MainNenu::MoreGame);

    GameObject& mode1 = b.panel("Mode1LevelSelect", m, true);
    b.text("Mode1Title", &mode1.transform(), "Mode 1: Open Country", 44);
    handler.mode1levelbuttons = levelButtons(b, &mode1.transform(), handler, 1, mode1Levels());
    GameObject& mode2 = b.panel("Mode2LevelSelect", m, true);
    b.text("Mode2Title", &mode2.transform(), "Mode 2: Big Game", 44);
    handler.mode2levelbuttons = levelButtons(b, &mode2.transform(), handler, 2, mode2Levels());
    // The level selects make up the menu beside its buttons: cards, not dialogues.
    for (GameObject* select : {&mode1, &mode2})
        select->getComponent<PanelLayout>()->modal = false;
    cash("LevelSelectCash", "LevelSelectCashLabel", "LevelSelectCashText");
    GameObject& bonus = buildVideoBonus(b, c, m, menu);

    GameObject& settings = b.panel("SettingsPanel", c, true);
    buildSettingsPanel(b, settings, canvas, menu);
    // Closer together, so that the whole column fits under the top banner.
    settings.getComponent<PanelLayout>()->spacing = 10.f;
    settings.getComponent<PanelLayout>()->padding = 30.f;

    GameObject& exitPanel = b.panel("ExitPanel", c, true);
    b.text("ExitQuestion", &exitPanel.transform(), "Do you really want to quit?");
    b.button("ExitYesButton", &exitPanel.transform(), "Yes", menu, &MainNenu::ExitYes);
    b.button("ExitNoButton", &exitPanel.transform(), "No", menu, &MainNenu::ExitNo);
    // Beside the medium-rectangle banner.
    b.place(exitPanel, {0.5f, 0.5f}, {360.f, 0.f});
    b.place(bonus, {0.5f, 0.5f}, {360.f, 0.f});
    // Upright, the medium rectangle takes the bottom left and the top banner the top: the dialogues go
    // between them, across the width.
    for (GameObject* dialogue : {&exitPanel, &bonus})
        b.placePortrait(*dialogue, {0.5f, 0.f}, {0.f, kPortraitTop});

    // Where the window draws the menu: the title and the menu's buttons down the left, the cash at the top
    // right (the top banner takes the top centre), the two level selects side by side.
    b.overlay(menuPanel);
    b.arrange(menuPanel, {{"GameTitle", {0.f, 0.f}, {70.f, 120.f}},
                          {"MenuCash", {1.f, 0.f}, {-60.f, 40.f}},
                          {"RewardVideoButton", {0.f, 0.f}, {60.f, 330.f}},
                          {"SettingsButton", {0.f, 0.f}, {60.f, 434.f}},
                          {"PrivacyPolicyButton", {0.f, 0.f}, {60.f, 538.f}},
                          {"RateUsButton", {0.f, 0.f}, {60.f, 642.f}},
                          {"MoreGamesButton", {0.f, 0.f}, {60.f, 746.f}},
                          {"ExitButton", {0.f, 0.f}, {60.f, 850.f}},
                          {"BonusButton", {0.f, 0.f}, {60.f, 954.f}},
                          {"Mode1LevelSelect", {0.f, 0.f}, {560.f, 240.f}},
                          {"Mode2LevelSelect", {0.f, 0.f}, {1200.f, 240.f}},
                          {"LevelSelectCash", {1.f, 1.f}, {-60.f, -40.f}}});
    // Upright: the title and the cash under the top banner, the buttons in two columns, the level selects
    // one over the other below them.
    b.arrangePortrait(menuPanel, {{"GameTitle", {0.f, 0.f}, {70.f, kPortraitTop}},
                                  {"MenuCash", {1.f, 0.f}, {-60.f, kPortraitTop + 40.f}},
                                  {"RewardVideoButton", {0.f, 0.f}, {60.f, 370.f}},
                                  {"SettingsButton", {1.f, 0.f}, {-60.f, 370.f}},
                                  {"PrivacyPolicyButton", {0.f, 0.f}, {60.f, 474.f}},
                                  {"RateUsButton", {1.f, 0.f}, {-60.f, 474.f}},
                                  {"MoreGamesButton", {0.f, 0.f}, {60.f, 578.f}},
                                  {"ExitButton", {1.f, 0.f}, {-60.f, 578.f}},
                                  {"BonusButton", {0.f, 0.f}, {60.f, 682.f}},
                                  {"Mode1LevelSelect", {0.5f, 0.f}, {0.f, 820.f}},
                                  {"Mode2LevelSelect", {0.5f, 0.f}, {0.f, 1350.f}},
                                  {"LevelSelectCash", {1.f, 1.f}, {-60.f, -40.f}}});
    // The two level selects side by side from one top line, their titles clear of the edges (the font draws
    // wider than the layout measures).
    for (GameObject* select : {&mode1, &mode2})
        select->getComponent<PanelLayout>()->padding = 64.f;
    for (const Ref<Text>& number : menu.TotalCash)
        number->color = Color{1.f, 0.84f, 0.3f, 1.f};

    menu.MainMenuPanel = Ref<GameObject>(menuPanel);
    menu.SettingPanel = Ref<GameObject>(settings);
    menu.ExitPanel = Ref<GameObject>(exitPanel);
}

}  // namespace hunt::content
