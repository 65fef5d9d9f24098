/*
 * Turns player input on buttons, sliders and event triggers into their callbacks. An inactive
 * component refuses the input; otherwise the session observer, if there is one, is told before the
 * callbacks run.
 */
#include "platform/engine/ui.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/session_observer.h"

namespace hunt {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    if (SessionObserver* observer = engine().sessionObserver()) observer->buttonClicked(*this);
    onClick.invoke();
    return true;
}

bool Slider::slide(float v) {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The observer gets the raw v, before setValue clamps it: on a 0 to 1 slider, 1.5 is reported
    // as 1.5 but stored as 1.
    if (SessionObserver* observer = engine().sessionObserver()) observer->sliderMoved(*this, v);
    setValue(v);
    return true;
}

bool EventTrigger::raise(EventTriggerType kind) {
    if (!isActiveAndEnabled()) return false;
    const auto entries = triggers;  // a callback may clear the list
    const bool any =
        std::any_of(entries.begin(), entries.end(), [kind](const Entry& e) { return e.eventID == kind; });
    if (!any) return false;
    if (SessionObserver* observer = engine().sessionObserver();
        observer && kind == EventTriggerType::PointerClick)
        observer->triggerTapped(*this);
    for (const Entry& e : entries) {
        if (e.eventID == kind) e.callback.invoke();
    }
    return true;
}

}  // namespace hunt
