/*
 * Assembles scene objects out of engine components and lays them out. The factories go through
 * object() and hand back a reference, so the caller can set whatever the arguments don't cover.
 * The arrange calls look children up by name, so they must come after those children are built.
 * The layout helpers write to the panel's one PanelLayout, so where two of them set the same field
 * the later call wins.
 */
#include "content/builder.h"

namespace hunt::content {

GameObject& Builder::object(std::string name, Transform* parent, Vec3 position, float yawDeg, bool active) {
    GameObject& o = engine_.createObject(std::move(name), parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(euler(0.f, yawDeg, 0.f));
    o.setActive(active);
    return o;
}

GameObject& Builder::panel(std::string name, Transform* parent, bool active) {
    GameObject& o = object(std::move(name), parent, Vec3{0.f}, 0.f, active);
    o.addComponent<Panel>();
    o.addComponent<PanelLayout>();
    return o;
}

Text& Builder::text(std::string name, Transform* parent, std::string content, int fontSize) {
    Text& t = object(std::move(name), parent).addComponent<Text>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

TextMesh& Builder::textMesh(std::string name, Transform* parent, std::string content, int fontSize) {
    TextMesh& t = object(std::move(name), parent).addComponent<TextMesh>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

Image& Builder::image(std::string name, Transform* parent, Picture picture) {
    Image& i = object(std::move(name), parent).addComponent<Image>();
    i.sprite = std::move(picture);
    return i;
}

Button& Builder::button(std::string name, Transform* parent, std::string label) {
    GameObject& o = object(std::move(name), parent);
    Button& b = o.addComponent<Button>();
    // The caption is a child named "Label" under each button, so arranging by that name on a panel
    // with several buttons reaches just one of them.
    text("Label", &o.transform(), std::move(label));
    return b;
}

Slider& Builder::slider(std::string name, Transform* parent, float value, float minValue, float maxValue) {
    Slider& s = object(std::move(name), parent).addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValueWithoutNotify(value);
    return s;
}

RectTransform& Builder::place(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size) {
    RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect) {
        // Measured before the rect is added, so an object placed without a size starts from its
        // own preferred one. An object that already has a rect keeps its present size.
        const Vec2 own = UiLayout::preferredSize(object);
        rect = &object.addComponent<RectTransform>();
        rect->setSize(own.x, own.y);
    }
    // Both sides must be positive to count: a size of (200, 0) is ignored as a whole, not applied
    // to the width alone.
    if (size.x > 0.f && size.y > 0.f) rect->setSize(size.x, size.y);
    rect->anchor = anchor;
    // Anchor and pivot are the same point, so (0.5, 0.5) with no offset centres the object on its
    // parent.
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->ignoreLayout = true;
    return *rect;
}

namespace {
// Depth first, so a name deep in the panel is found as well as a direct child.
GameObject* findUnder(GameObject& panel, const char* name) {
    std::vector<Transform*> open{&panel.transform()};
    while (!open.empty()) {
        Transform* at = open.back();
        open.pop_back();
        for (Transform* child : at->children()) {
            // Names are tested as children are pushed, so the panel itself never matches and a
            // direct child beats a deeper namesake. Below that, the last child's branch is
            // searched first, because the list is taken from its end.
            if (child->gameObject().name() == name) return &child->gameObject();
            open.push_back(child);
        }
    }
    // A missing name is logged and its placement skipped; the rest of the list is still applied.
    Log::error(std::string("arrange: no object named '") + name + "' under " + panel.name());
    return nullptr;
}
}  // namespace

void Builder::arrange(GameObject& panel, std::initializer_list<Placement> placements) {
    for (const Placement& p : placements) {
        if (GameObject* o = findUnder(panel, p.name)) place(*o, p.anchor, p.offset, p.size);
    }
}

// Just records the values on the object and leaves its rect alone. A second call overwrites the
// first record, and a zero size is stored as given.
void Builder::placePortrait(GameObject& object, Vec2 anchor, Vec2 offset, Vec2 size) {
    PortraitPlacement* p = object.getComponent<PortraitPlacement>();
    if (!p) p = &object.addComponent<PortraitPlacement>();
    p->anchor = anchor;
    p->offset = offset;
    p->size = size;
}

void Builder::arrangePortrait(GameObject& panel, std::initializer_list<Placement> placements) {
    for (const Placement& p : placements) {
        if (GameObject* o = findUnder(panel, p.name)) placePortrait(*o, p.anchor, p.offset, p.size);
    }
}

namespace {
// Adds the component when it is missing, so the helpers below also work on objects not made by
// panel(), and repeated calls share one layout.
PanelLayout& layoutOf(GameObject& panel) {
    PanelLayout* layout = panel.getComponent<PanelLayout>();
    return layout ? *layout : panel.addComponent<PanelLayout>();
}
RectTransform& rectOf(GameObject& panel) {
    RectTransform* rect = panel.getComponent<RectTransform>();
    return rect ? *rect : panel.addComponent<RectTransform>();
}
}  // namespace

void Builder::overlay(GameObject& panel) {
    PanelLayout& layout = layoutOf(panel);
    layout.stack = PanelLayout::Stack::None;
    layout.card = false;
    layout.fit = false;
    RectTransform& rect = rectOf(panel);
    rect.stretch = true;
    rect.ignoreLayout = true;
}

void Builder::backdrop(GameObject& panel, Color shade) {
    // Must come first: overlay() switches the card off, and the lines below switch it on again
    // with the shade.
    overlay(panel);
    PanelLayout& layout = layoutOf(panel);
    layout.card = true;
    layout.cardColor = shade;
}

void Builder::row(GameObject& panel) {
    // Changes the stacking direction alone; a later overlay() or backdrop() would set it back to
    // None.
    layoutOf(panel).stack = PanelLayout::Stack::Horizontal;
}

GameObject& Builder::line(std::string name, Transform* parent) {
    GameObject& o = panel(std::move(name), parent, true);
    PanelLayout& layout = layoutOf(o);
    layout.stack = PanelLayout::Stack::Horizontal;
    layout.card = false;
    layout.padding = 0.f;
    layout.spacing = 14.f;
    return o;
}

void Builder::shortcut(Button& button, std::string key) {
    button.gameObject().addComponent<KeyShortcut>().key = std::move(key);
}

}  // namespace hunt::content
