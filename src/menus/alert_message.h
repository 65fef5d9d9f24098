#pragma once
// The one reusable alert panel: a plain alert closed by a tap anywhere on the panel, an OK alert, a yes/no
// question with a callback per answer, and an alert that hides itself after a time of scaled seconds. Every
// show replaces the alert that is up and sizes the dialogue box to the message, within the canvas less the
// margins. Any component reaches it through `instance`; a second panel removes itself at creation.

#include <functional>
#include <string>

#include "platform/engine.h"

namespace hunt {

class AlertMessage : public Component {
  public:
    Ref<GameObject> alertPanel;
    Ref<Text> titleText;  // its parent object is the title box
    Ref<RectTransform> dialogueBoxRect;
    Ref<Text> messageText;
    float paddingForCanvasHorizontal = 250.f;  // canvas units, left and right
    float paddingForCanvasVertical = 50.f;     // canvas units, top and bottom
    std::function<void()> Yes;
    std::function<void()> No;
    CoroutineHandle alertSequence;
    Ref<GameObject> yesButton;
    Ref<GameObject> noButton;
    Ref<GameObject> okayButton;
    bool showAlertCalled = false;
    Ref<RectTransform> canvasRect;

    static inline Ref<AlertMessage> instance;

    static constexpr const char* kTempTextName = "TempTextObject";

    void ShowAlert(const std::string& title, const std::string& message);
    void ShowOkAlert(const std::string& title, const std::string& message);
    void ShowYesNoAlert(const std::string& title, const std::string& message, std::function<void()> yes,
                        std::function<void()> no);
    void ShowAutoHideAlert(float displayTime, const std::string& title, const std::string& message);
    void HideAlert();
    void OnClick_YesButton();
    void OnClick_NoButton();

    float GetCanvasMaxWidth() const;
    float GetCanvasMaxHeight() const;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void SetAlertPanelTexts(const std::string& title, const std::string& message);
    void SetAlertPanelButtons(bool yes, bool no, bool ok);
    void ShowAlertPanel();
    void RegisterCloseEvent();
    void UnregisterCloseEvent();
    Coroutine ShowAndHideAlert(float displayTime);
    // The common steps before the panel is shown: which kind of alert, its texts and buttons.
    void prepare(bool selfHiding, bool tapCloses, const std::string& title, const std::string& message,
                 bool yes, bool no, bool ok);
    bool isInstance() const { return instance.get() == this; }
};

}  // namespace hunt
