#pragma once
// Pointer-event triggers: a component that holds a list of (event kind, callback) entries and raises the
// entries of a kind when the pointer does that on its object, as a tap on a panel does.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/scene_event.h"

namespace hunt {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

class EventTrigger : public Component {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        SceneEvent<> callback;
    };
    std::vector<Entry> triggers;

    // The pointer did `kind` on this object; only an active, enabled trigger hears it.
    bool raise(EventTriggerType kind);
};

}  // namespace hunt
