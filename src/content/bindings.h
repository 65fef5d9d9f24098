#pragma once
// Small bindings the scene builders share.

#include "platform/engine.h"

namespace hunt::content {

// A click on `button` shows (or hides) `target`: a popup opened or closed, an object woken to do its work.
inline void setActiveOnClick(Button& button, GameObject& target, bool active) {
    button.onClick.addListener([ref = Ref<GameObject>(target), active] {
        if (GameObject* o = ref.get()) o->setActive(active);
    });
}

}  // namespace hunt::content
