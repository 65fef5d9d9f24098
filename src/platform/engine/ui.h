#pragma once
// On-screen UI: panels are scene objects shown and hidden; text, images, buttons and sliders are components
// on them. Sizes are in canvas units; text is measured by the metrics model of text_metrics.h.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/scene_event.h"
#include "platform/engine/text_metrics.h"

namespace hunt {

// Marks an object as a panel, so tools (the script runner's `ui`) can list what is on screen.
class Panel : public Component {};

// The rectangle of a UI object. A canvas is an object whose rectangle is the size of the screen in canvas
// units. Headless only the size matters; where the rectangle sits is for a renderer (see ui_layout.h): canvas
// units, x right and y down from the parent's top-left corner.
class RectTransform : public Component {
  public:
    float width = 100.f;
    float height = 30.f;
    Vec2 anchor{0.5f, 0.5f};     // the point of the parent's rectangle it hangs from: (0, 0) top-left
    Vec2 pivot{0.5f, 0.5f};      // the point of its own rectangle that sits there
    Vec2 anchoredPosition{0.f};  // canvas units from the anchor
    bool stretch = false;        // fills the parent's rectangle instead of its own size
    bool ignoreLayout = false;   // stays where its anchor puts it inside a stacking panel

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
};

class Text : public Component {
  public:
    std::string text;
    int fontSize = 14;
    std::string font = "Default";
    bool wordWrap = false;
    bool overflow = false;  // may the laid-out text go past its rectangle
    Color color{1.f, 1.f, 1.f, 1.f};

    // The layout within the object's rectangle (its width bounds wrapped lines); without a rectangle the
    // text is laid out unbounded. Layout is computed on demand, so it is never stale.
    TextLayout layout() const {
        const RectTransform* rect = gameObject().getComponent<RectTransform>();
        return text_metrics::layout(text, fontSize, wordWrap, rect ? rect->width : 0.f);
    }
    float preferredWidth() const { return layout().width; }
    float preferredHeight() const { return layout().height; }
    int lineCount() const { return layout().lines; }
    // Kept for the callers that expect an explicit refresh; layout here is always current.
    void forceMeshUpdate() {}
};

// Text drawn by the text-mesh renderer; headless it is the same as Text, kept apart so content can say which
// renderer a text is meant for.
class TextMesh : public Text {};

// A picture asset: the demo has no pixels, so a picture is known by its name.
struct Picture {
    std::string name;
    friend bool operator==(const Picture&, const Picture&) = default;
};

class Image : public Component {
  public:
    Picture sprite;
    Color color{1.f, 1.f, 1.f, 1.f};  // the tint a renderer draws it with
};

class Button : public Component {
  public:
    SceneEvent<> onClick;
    bool interactable = true;

    // A click as the player makes it: only on an interactable button of an active object.
    bool click();
};

// A slider over [minValue, maxValue]. Setting the value clamps it (a non-number is refused) and raises
// onValueChanged only when the stored value changes, as a dragged handle does.
class Slider : public Component {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool interactable = true;
    SceneEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) {
        if (!std::isfinite(v)) return;
        const float clamped = std::clamp(v, minValue, std::max(minValue, maxValue));
        if (clamped == value_) return;
        value_ = clamped;
        onValueChanged.invoke(value_);
    }
    void setValueWithoutNotify(float v) {
        if (std::isfinite(v)) value_ = std::clamp(v, minValue, std::max(minValue, maxValue));
    }
    // Changing the range re-clamps the value, which notifies when it moves.
    void setRange(float lo, float hi) {
        minValue = lo;
        maxValue = hi;
        setValue(value_);
    }
    // A drag by the player: only on an interactable slider of an active object.
    bool slide(float v);

  private:
    float value_ = 0.f;
};

}  // namespace hunt
