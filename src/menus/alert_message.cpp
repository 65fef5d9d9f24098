/*
 * Fills and shows one shared panel for several kinds of alert. Each show call goes through
 * prepare, which sets the tap trigger, the texts and the buttons, and then through ShowAlertPanel,
 * which turns the panel on and fits the box to the message; the self-hiding kind does this second
 * step inside a coroutine. showAlertCalled links the two paths: set by an alert that stays up, it
 * tells a countdown still running to end without hiding the panel.
 */
#include "menus/alert_message.h"

#include <algorithm>
#include <limits>

namespace hunt {

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

void AlertMessage::awake() {
    if (AlertMessage* other = instance.get(); other && other != this) {
        engine().destroy(gameObject());
        // Returning here keeps instance on the first panel; the duplicate must not register
        // itself.
        return;
    }
    instance = Ref<AlertMessage>(*this);
}

void AlertMessage::onEnable() {
    // A duplicate on its way out must not touch the live panel's trigger.
    if (isInstance()) RegisterCloseEvent();
}

void AlertMessage::onDisable() {
    if (isInstance()) UnregisterCloseEvent();
}

// ---------------------------------------------------------------- tap to close

void AlertMessage::RegisterCloseEvent() {
    GameObject* panel = alertPanel.get();
    if (!panel) return;
    // A trigger removed earlier in this frame is still there until the frame ends; it does not count.
    EventTrigger* trigger = nullptr;
    // A live trigger is reused, so repeated registration adds entries to one component. Running
    // HideAlert more than once for a tap ends in the same state as running it once.
    for (EventTrigger* t : panel->getComponents<EventTrigger>()) {
        if (!t->destroyed()) {
            trigger = t;
            break;
        }
    }
    if (!trigger) trigger = &panel->addComponent<EventTrigger>();
    EventTrigger::Entry entry;
    entry.eventID = EventTriggerType::PointerClick;
    entry.callback.bind(*this, &AlertMessage::HideAlert);
    trigger->triggers.push_back(std::move(entry));
}

void AlertMessage::UnregisterCloseEvent() {
    GameObject* panel = alertPanel.get();
    if (!panel) return;
    for (EventTrigger* t : panel->getComponents<EventTrigger>()) {
        if (t->destroyed()) continue;
        // The destroyed trigger stays until the frame ends, so its entries are cleared first; a
        // tap in that same frame then finds nothing to call.
        t->triggers.clear();
        engine().destroy(*t);
    }
}

// ---------------------------------------------------------------- showing

void AlertMessage::prepare(bool selfHiding, bool tapCloses, const std::string& title,
                           const std::string& message, bool yes, bool no, bool ok) {
    // False lets the self-hiding alert's own loop run. True, for the other kinds, ends a countdown
    // left from an earlier alert before it can hide the new one.
    showAlertCalled = !selfHiding;
    if (tapCloses)
        RegisterCloseEvent();
    else
        UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(yes, no, ok);
    if (Text* t = titleText.get()) {
        // An empty title hides the whole title box, not just its text.
        if (Transform* box = t->transform().parent()) box->gameObject().setActive(!title.empty());
    }
}

void AlertMessage::ShowAlert(const std::string& title, const std::string& message) {
    prepare(false, true, title, message, false, false, false);
    ShowAlertPanel();
}

void AlertMessage::ShowOkAlert(const std::string& title, const std::string& message) {
    prepare(false, false, title, message, false, false, true);
    ShowAlertPanel();
}

void AlertMessage::ShowYesNoAlert(const std::string& title, const std::string& message,
                                  std::function<void()> yes, std::function<void()> no) {
    prepare(false, false, title, message, true, true, false);
    // Set before the panel appears, so the buttons answer this question and not the one before it.
    Yes = std::move(yes);
    No = std::move(no);
    ShowAlertPanel();
}

void AlertMessage::ShowAutoHideAlert(float displayTime, const std::string& title,
                                     const std::string& message) {
    prepare(true, true, title, message, false, false, false);
    // The earlier countdown has to be stopped: prepare has just set showAlertCalled to false, so
    // it would run on and close this alert early. With 1 s left of its 3 s, a new 5 s alert would
    // vanish after 1 s.
    if (alertSequence) stopCoroutine(alertSequence);
    alertSequence = startCoroutine(ShowAndHideAlert(displayTime));
}

void AlertMessage::SetAlertPanelTexts(const std::string& title, const std::string& message) {
    if (Text* t = titleText.get()) t->text = title;
    if (Text* m = messageText.get()) m->text = message;
}

void AlertMessage::SetAlertPanelButtons(bool yes, bool no, bool ok) {
    setActive(yesButton, yes);
    setActive(noButton, no);
    setActive(okayButton, ok);
}

float AlertMessage::GetCanvasMaxWidth() const {
    // Without a canvas nothing bounds the box but the message itself.
    const RectTransform* canvas = canvasRect.get();
    // The padding counts on both sides: a canvas 1920 wide with padding 250 leaves 1920 - 500 =
    // 1420.
    return canvas ? canvas->width - 2.f * paddingForCanvasHorizontal : std::numeric_limits<float>::max();
}

float AlertMessage::GetCanvasMaxHeight() const {
    const RectTransform* canvas = canvasRect.get();
    // A canvas 1080 high with padding 50 leaves 980.
    return canvas ? canvas->height - 2.f * paddingForCanvasVertical : std::numeric_limits<float>::max();
}

void AlertMessage::ShowAlertPanel() {
    setActive(alertPanel, true);
    const float maxWidth = GetCanvasMaxWidth();
    const float maxHeight = GetCanvasMaxHeight();
    Text* message = messageText.get();
    // The panel is already on by now; without a message text the box just keeps its size.
    if (!message) return;
    message->wordWrap = true;
    message->overflow = true;
    message->forceMeshUpdate();

    float width = 0.f;
    float height = 0.f;
    // A message of at most one line takes its own preferred size, cut to the limits: 600 wide
    // under a limit of 1420 gives a box 600 wide.
    if (message->lineCount() < 2) {
        width = std::min(message->preferredWidth(), maxWidth);
        height = std::min(message->preferredHeight(), maxHeight);
    } else {
        // Measured as if the message had the whole allowed box to itself.
        GameObject& temp = engine().createObject(kTempTextName);
        // The probe copies the font, size and wrapping that decide the layout, and gets its own
        // rectangle, so the present size of the dialogue box does not affect the measurement.
        Text& probe = temp.addComponent<Text>();
        probe.font = message->font;
        probe.text = message->text;
        probe.fontSize = message->fontSize;
        probe.wordWrap = true;
        probe.overflow = true;
        temp.addComponent<RectTransform>().setSize(maxWidth, maxHeight);
        const float measuredWidth = probe.preferredWidth();
        const float measuredHeight = probe.preferredHeight();
        engine().destroy(temp);
        message->forceMeshUpdate();
        // Each side is cut on its own: a measured 1300 by 1200 under limits of 1420 by 980 gives a
        // box of 1300 by 980.
        height = std::min(measuredHeight, maxHeight);
        if (message->preferredHeight() > height) message->forceMeshUpdate();
        width = std::min(measuredWidth, maxWidth);
    }
    if (RectTransform* box = dialogueBoxRect.get()) box->setSize(width, height);
}

Coroutine AlertMessage::ShowAndHideAlert(float displayTime) {
    ShowAlertPanel();
    float elapsed = 0.f;
    // A displayTime of 0 or less skips the loop, so the alert is hidden without waiting a frame.
    while (elapsed < displayTime && !showAlertCalled) {
        elapsed += engine().time().deltaTime;
        co_await NextFrame{};
    }
    // If a newer alert ended the loop, the panel now belongs to that alert and must stay up.
    if (!showAlertCalled) HideAlert();
}

void AlertMessage::HideAlert() {
    showAlertCalled = false;
    setActive(alertPanel, false);
}

void AlertMessage::OnClick_YesButton() {
    // An empty callback is skipped and the press only closes the panel.
    if (Yes) Yes();
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    if (No) No();
    HideAlert();
}

}  // namespace hunt
