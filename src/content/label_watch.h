#pragma once
// Small watchers that keep a screen's labels true to the numbers beside them, where the number is written by
// a component that knows nothing of its label: a label shown only once its number has been written, and a
// label that names the graphics step in the store.

#include <string>

#include "menus/graphic_settings_controller.h"
#include "platform/engine.h"

namespace hunt::content {

// Shows `label` while `text` says something, hides it while the text is empty.
class LabelWhenSet : public Component {
  public:
    Ref<Text> text;
    Ref<GameObject> label;

  protected:
    void update() override {
        const Text* t = text.get();
        GameObject* l = label.get();
        if (!t || !l) return;
        const bool set = !t->text.empty();
        if (l->activeSelf() != set) l->setActive(set);
    }
};

// Writes the stored graphics step into `text` ("In force: Ultra"): the highlight of the graphics buttons
// marks the one pressed on this visit, so the label says which step the store holds.
class GraphicsStepLabel : public Component {
  public:
    Ref<Text> text;

  protected:
    void update() override {
        Text* t = text.get();
        if (!t) return;
        const int step = engine().prefs().getInt(GraphicSettingsController::ShadowSettingKey, 0);
        const char* name = step == 2 ? "In force: Ultra" : step == 1 ? "In force: High" : "In force: Smooth";
        if (t->text != name) t->text = name;
    }
};

}  // namespace hunt::content
