#pragma once
// Where the UI sits on a screen, for a renderer and its pointer: how panels lay out their children, the order
// in which canvases are drawn, the keys that click buttons, and the resolver that turns the live UI into
// rectangles on a screen canvas. Headless nothing reads these (`press`, `slide` and `tap` go by name).
//
// Layout, from every root object down (a root fills the screen canvas):
// - An object with a RectTransform sits where its anchor, pivot and anchored position put it in its parent's
//   rectangle, at its own size (a text at least as tall as its lines), or fills the parent when it stretches.
// - Without one: a panel fills its parent, or, when it stacks and fits, wraps its children and sits centred;
//   a text is as big as its laid-out lines; a button, a slider and an image have default sizes and sit
//   centred, except that an image or a text on a button covers the button (a highlight, a lock, the label);
//   any other object is a container with its parent's rectangle, or, when its parent stacks it, a column of
//   what it holds.
// - The active children of a stacking panel sit one after another in child order, centred across the stack
//   and centred as a block along it, unless their RectTransform says ignoreLayout.
// - Roots draw in the order of their canvas's sorting order, then in creation order; within a root, parents
//   before children, in child order.
// The screen canvas keeps the 1920 x 1080 reference canvas inside the window: the scale is the smaller of
// the two ratios and the other dimension gets the extra room, so whatever fits the reference fits any window.
// A window taller than wide (a phone held upright) turns the reference to 1080 x 1920: the landscape canvas
// squeezed into its width would draw everything at a third of its size in a band across the top. Objects
// whose landscape place does not fit the narrow canvas carry a PortraitPlacement that the resolver takes
// there instead; everything else (anchored corners, centred cards, stacks) reads the same either way.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render_settings.h"
#include "platform/engine/ui.h"

namespace hunt {

class Engine;

// A panel's layout: its children stacked in order, a card behind it, and whether it takes the pointer.
class PanelLayout : public Component {
  public:
    enum class Stack : std::uint8_t { None, Vertical, Horizontal };
    Stack stack = Stack::Vertical;
    float spacing = 20.f;  // canvas units between stacked children
    float padding = 40.f;  // canvas units between the card's edge and what it holds
    bool fit = true;       // wraps its stacked children (else its RectTransform's size, or its parent's)
    // A card is drawn behind the panel and is modal: while it is up it takes the pointer, and the player's
    // mouse is free to click it.
    bool card = true;
    // Opaque: a message on a card must not be read through by the panel under it.
    Color cardColor{0.07f, 0.09f, 0.11f, 1.f};
    // A modal card is a dialogue: while the topmost one is up, nothing drawn before it (outside it) takes a
    // click or a key, and the screen under it is shaded. Cards that make up a screen side by side (the
    // level selects) are not modal.
    bool modal = true;
};

// The topmost modal card on screen, as an index into the elements (see UiLayout), or -1 when none is up.
struct UiElement;
int topmostModal(const std::vector<UiElement>& elements);

// The drawing order of a canvas (a root object): higher draws later, over lower ones.
class CanvasOrder : public Component {
  public:
    int sortingOrder = 0;
};

// A key that clicks the button, as a keyboard reaches a touch control: a key name such as "Escape", "Q" or
// "Return".
class KeyShortcut : public Component {
  public:
    std::string key;
};

// Where the object sits on a portrait canvas, in place of its RectTransform's anchor and position (see
// Builder::place: the anchor is also the pivot). A zero size keeps the object's own.
class PortraitPlacement : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.f};  // canvas units from the anchor
    Vec2 size{0.f};
};

struct UiRect {
    float x = 0.f;  // canvas units from the screen canvas's top-left corner
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// One UI object on screen, with the components a renderer draws.
struct UiElement {
    GameObject* object = nullptr;
    UiRect rect;
    int parent = -1;  // index of the nearest UI ancestor's element, or -1
    Panel* panel = nullptr;
    const PanelLayout* layout = nullptr;
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    EventTrigger* trigger = nullptr;
};

class UiLayout {
  public:
    static constexpr float kReferenceWidth = 1920.f;  // landscape; a portrait window turns it
    static constexpr float kReferenceHeight = 1080.f;
    // Default sizes, canvas units.
    static constexpr Vec2 kButtonSize{420.f, 84.f};
    static constexpr Vec2 kSliderSize{520.f, 44.f};
    static constexpr Vec2 kImageSize{128.f, 128.f};

    // The reference canvas for a window of `pixels`: 1920 x 1080, or 1080 x 1920 when it is taller than
    // wide.
    static Vec2 referenceFor(Vec2 pixels);
    static bool portrait(Vec2 canvas) { return canvas.y > canvas.x; }
    // The screen canvas for a window of `pixels`: at least the reference in both dimensions.
    static Vec2 canvasFor(Vec2 pixels);
    // Pixels per canvas unit for that window.
    static float scaleFor(Vec2 pixels);
    // The smallest text a player reads on a screen, in pixels of the screen: a small window or a phone
    // draws no text shorter than this, whatever the canvas's scale would make of it.
    static constexpr float kMinTextPixels = 13.f;
    static constexpr float kMinReadableScreenPixels = 240.f;  // below, in either dimension, no floor
    // The size in canvas units to draw text of `fontSize` at on a window of `pixels`: its own, or the
    // readable floor when the scale would take it below. Every front end that draws text (the window, the
    // phone's page, the touch controls) goes through it. The floor and the thumbnail bound count in the
    // screen's points (CSS pixels in a browser): a phone's 2 or 3 pixels a point would otherwise let text
    // shrink to a third of what a player can read. `pixelsPerPoint` is 1 on an ordinary desktop window.
    static float readableFontSize(float fontSize, Vec2 pixels, float pixelsPerPoint = 1.f);

    // Lays out every active UI object on a screen canvas of `canvas` units; the results stay valid until the
    // scene changes (the next frame).
    void resolve(const Engine& engine, Vec2 canvas);
    const std::vector<UiElement>& elements() const { return elements_; }
    // The element of `object`, or null when it is not on screen.
    const UiElement* find(const GameObject& object) const;
    // The size an object takes when it is laid out without a rectangle of its own.
    static Vec2 preferredSize(const GameObject& object);

  private:
    void place(GameObject& object, const UiRect& rect, int parent, bool stackedByParent);
    UiRect freeRect(GameObject& child, const UiRect& parentRect) const;

    std::vector<UiElement> elements_;
    bool portrait_ = false;  // the canvas being resolved is taller than wide
};

}  // namespace hunt
