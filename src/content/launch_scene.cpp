// The launch scene: the splash with its privacy panel and loading indicator, and the alert panel, which
// survives every later scene load so that any scene can raise an alert (and tells of a failed save itself).
// The loading indicator offers to go on at once: its button wakes an object whose SceneLoad jumps straight
// to the main menu, without waiting out the splash.

#include "content/ads_services.h"
#include "content/bindings.h"
#include "content/builder.h"
#include "content/save_failure_alert.h"
#include "content/scenes.h"
#include "menus/alert_message.h"
#include "menus/dont_destroy_on_load.h"
#include "menus/scene_load.h"
#include "menus/splash_script.h"

namespace hunt::content {

namespace {

void buildAlertCanvas(Builder& b) {
    GameObject& canvas = b.object("AlertCanvas");
    canvas.addComponent<RectTransform>().setSize(1920.f, 1080.f);
    canvas.addComponent<DontDestroyOnLoad>();
    canvas.addComponent<CanvasOrder>().sortingOrder = 100;  // alerts come up over every scene's UI
    Transform* c = &canvas.transform();
    AlertMessage& alert = canvas.addComponent<AlertMessage>();
    canvas.addComponent<SaveFailureAlert>();
    GameObject& panel = b.panel("AlertPanel", c, false);
    Transform* p = &panel.transform();
    GameObject& box = b.object("DialogueBox", p);
    RectTransform& boxRect = box.addComponent<RectTransform>();
    box.addComponent<PanelLayout>();  // a card with the title, the message and the buttons in a column
    GameObject& titleBox = b.object("AlertTitleBox", &box.transform());
    Text& title = b.text("AlertTitle", &titleBox.transform(), "", 36);
    Text& message = b.text("AlertMessageText", &box.transform(), "", 28);
    message.gameObject().addComponent<RectTransform>().setSize(1420.f, 60.f);

    b.backdrop(panel);  // a tap anywhere on the shade closes a closable alert
    alert.alertPanel = Ref<GameObject>(panel);
    alert.titleText = Ref<Text>(title);
    alert.messageText = Ref<Text>(message);
    alert.dialogueBoxRect = Ref<RectTransform>(boxRect);
    alert.canvasRect = Ref<RectTransform>(canvas.getComponent<RectTransform>());
    alert.yesButton = Ref<GameObject>(
        b.button("AlertYesButton", &box.transform(), "Yes", alert, &AlertMessage::OnClick_YesButton)
            .gameObject());
    alert.noButton = Ref<GameObject>(
        b.button("AlertNoButton", &box.transform(), "No", alert, &AlertMessage::OnClick_NoButton)
            .gameObject());
    alert.okayButton = Ref<GameObject>(
        b.button("AlertOkButton", &box.transform(), "OK", alert, &AlertMessage::HideAlert).gameObject());
}

}  // namespace

void buildLaunchScene(Engine& engine, const ContentSettings& settings) {
    Builder b(engine);
    // Advertising and analytics start here, at build index 0, so that they are running before the first
    // menu or level asks for a banner.
    buildAdsServices(b, settings.ads);
    buildAlertCanvas(b);

    GameObject& canvas = b.object("Canvas");
    Transform* c = &canvas.transform();
    SplashScript& splash = canvas.addComponent<SplashScript>();
    splash.privacyPolicyUrl = settings.pages.splashPrivacyPolicy;
    b.image("SplashLogo", c, Picture{"Hunt logo"});

    GameObject& privacy = b.panel("PrivacyPanel", c, true);
    Transform* p = &privacy.transform();
    b.text("PrivacyTitle", p, "Privacy Policy", Builder::kTitleSize);
    b.text("PrivacyMessage", p, "Please read and accept our privacy policy to play.");
    b.button("PrivacyAcceptButton", p, "Accept", splash, &SplashScript::Accept);
    b.button("PrivacyPolicyButton", p, "Privacy Policy", splash, &SplashScript::Privacy);

    GameObject& loading = b.panel("LoadingPanel", c, false);
    b.text("LoadingText", &loading.transform(), "Loading...");
    GameObject& loader = b.object("MenuLoader", c, Vec3{0.f}, 0.f, false);
    loader.addComponent<SceneLoad>();
    setActiveOnClick(b.button("LoadingContinueButton", &loading.transform(), "Tap to continue"), loader,
                     true);

    b.arrange(canvas, {{"SplashLogo", {0.5f, 0.f}, {0.f, 70.f}, {560.f, 200.f}},
                       {"LoadingPanel", {0.5f, 1.f}, {0.f, -80.f}}});

    splash.PrivacyPanel = Ref<GameObject>(privacy);
    splash.Loading = Ref<GameObject>(loading);
}

}  // namespace hunt::content
