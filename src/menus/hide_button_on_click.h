#pragma once
// Hides a button's object once the button has been clicked.

#include "platform/engine.h"

namespace hunt {

class HideButtonOnClick : public Component {
  public:
    Ref<Button> button;  // found on the same object at start

    void HideButton() { gameObject().setActive(false); }

  protected:
    void start() override {
        button = Ref<Button>(getComponent<Button>());
        if (Button* b = button.get()) b->onClick.bind(*this, &HideButtonOnClick::HideButton);
    }
};

}  // namespace hunt
