#include "platform/engine/ui_layout.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace hunt {

namespace {

bool isUi(const GameObject& o) {
    return o.getComponent<Panel>() || o.getComponent<Text>() || o.getComponent<Image>() ||
           o.getComponent<Button>() || o.getComponent<Slider>() || o.getComponent<RectTransform>() ||
           o.getComponent<EventTrigger>();
}

const PanelLayout* stackingLayout(const GameObject& o) {
    const PanelLayout* layout = o.getComponent<PanelLayout>();
    return layout && layout->stack != PanelLayout::Stack::None ? layout : nullptr;
}

// A container inside a stack (a plain object grouping a few texts and buttons) stacks what it holds in a
// column of its own, without a card: how its owner's children are grouped is kept.
const PanelLayout& containerStack() {
    static PanelLayout layout;  // only its settings are read: it belongs to no object
    static const bool set = [] {
        layout.spacing = 12.f;
        layout.padding = 0.f;
        layout.card = false;
        return true;
    }();
    (void)set;
    return layout;
}

bool stacked(const GameObject& child) {
    const RectTransform* rt = child.getComponent<RectTransform>();
    return child.activeSelf() && !(rt && rt->ignoreLayout);
}

// An image or a text without a rectangle of its own on a button dresses the button: it covers it (a
// highlight, a lock, the label).
bool dressesParent(const GameObject& o) {
    const Transform* parent = o.transform().parent();
    return (o.getComponent<Image>() || o.getComponent<Text>()) && !o.getComponent<RectTransform>() &&
           parent && parent->gameObject().getComponent<Button>();
}

Vec2 textSize(const Text& text, const RectTransform* rt) {
    const TextLayout l = text.layout();
    if (!rt) return {l.width, l.height};
    // A wrapped text is as wide as its widest line, which its rectangle's width bounds.
    return {text.wordWrap ? l.width : std::max(rt->width, l.width), std::max(rt->height, l.height)};
}

// A stack of `children` along `vertical`: the size of the block they make.
Vec2 stackSize(const std::vector<GameObject*>& children, bool vertical, float spacing) {
    Vec2 size{0.f};
    int count = 0;
    for (GameObject* c : children) {
        if (!stacked(*c) || dressesParent(*c)) continue;
        const Vec2 s = UiLayout::preferredSize(*c);
        if (vertical) {
            size.x = std::max(size.x, s.x);
            size.y += s.y;
        } else {
            size.x += s.x;
            size.y = std::max(size.y, s.y);
        }
        ++count;
    }
    const float gaps = spacing * static_cast<float>(std::max(0, count - 1));
    (vertical ? size.y : size.x) += gaps;
    return size;
}

std::vector<GameObject*> childrenOf(const GameObject& o) {
    std::vector<GameObject*> out;
    for (Transform* t : o.transform().children())
        out.push_back(&t->gameObject());
    return out;
}

}  // namespace

Vec2 UiLayout::referenceFor(Vec2 pixels) {
    // A square window stays landscape: the game was made for a phone held sideways.
    if (pixels.y > pixels.x) return {kReferenceHeight, kReferenceWidth};
    return {kReferenceWidth, kReferenceHeight};
}

Vec2 UiLayout::canvasFor(Vec2 pixels) {
    const Vec2 reference = referenceFor(pixels);
    const float scale = scaleFor(pixels);
    if (scale <= 0.f) return reference;
    return {std::max(reference.x, pixels.x / scale), std::max(reference.y, pixels.y / scale)};
}

float UiLayout::scaleFor(Vec2 pixels) {
    const Vec2 reference = referenceFor(pixels);
    return std::max(0.f, std::min(pixels.x / reference.x, pixels.y / reference.y));
}

float UiLayout::readableFontSize(float fontSize, Vec2 pixels, float pixelsPerPoint) {
    const float scale = scaleFor(pixels);
    const float perPoint = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
    // A screen shorter than a phone's narrowest side is a thumbnail: nobody reads it, and text at the floor
    // would only bury the controls.
    if (scale <= 0.f || std::min(pixels.x, pixels.y) / perPoint < kMinReadableScreenPixels) return fontSize;
    return std::max(fontSize, kMinTextPixels * perPoint / scale);
}

Vec2 UiLayout::preferredSize(const GameObject& o) {
    const RectTransform* rt = o.getComponent<RectTransform>();
    if (const Text* text = o.getComponent<Text>()) return textSize(*text, rt);
    if (const PanelLayout* layout = stackingLayout(o); layout && layout->fit) {
        const Vec2 content =
            stackSize(childrenOf(o), layout->stack == PanelLayout::Stack::Vertical, layout->spacing);
        return content + Vec2{2.f * layout->padding};
    }
    if (rt) return {rt->width, rt->height};
    if (o.getComponent<Button>()) return kButtonSize;
    if (o.getComponent<Slider>()) return kSliderSize;
    if (o.getComponent<Image>()) return kImageSize;
    // A container (or a panel that neither stacks nor has a size) is as big as what it holds, stacked.
    return stackSize(childrenOf(o), true, containerStack().spacing);
}

void UiLayout::resolve(const Engine& engine, Vec2 canvas) {
    elements_.clear();
    std::vector<GameObject*> roots;
    for (GameObject* o : engine.allObjects()) {
        if (!o->transform().parent() && o->activeInHierarchy()) roots.push_back(o);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) {
        const CanvasOrder* ca = a->getComponent<CanvasOrder>();
        const CanvasOrder* cb = b->getComponent<CanvasOrder>();
        return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
    });
    const UiRect screen{0.f, 0.f, canvas.x, canvas.y};
    portrait_ = portrait(canvas);
    for (GameObject* root : roots)
        place(*root, screen, -1, false);
}

const UiElement* UiLayout::find(const GameObject& object) const {
    for (const UiElement& e : elements_) {
        if (e.object == &object) return &e;
    }
    return nullptr;
}

UiRect UiLayout::freeRect(GameObject& child, const UiRect& parentRect) const {
    const RectTransform* rt = child.getComponent<RectTransform>();
    if (rt && rt->stretch) return parentRect;
    if (const PortraitPlacement* p = portrait_ ? child.getComponent<PortraitPlacement>() : nullptr) {
        const Vec2 size = p->size.x > 0.f && p->size.y > 0.f ? p->size : preferredSize(child);
        const Vec2 at = Vec2{parentRect.x, parentRect.y} +
                        p->anchor * Vec2{parentRect.width, parentRect.height} + p->offset - p->anchor * size;
        return {at.x, at.y, size.x, size.y};
    }
    if (rt) {
        const Vec2 size = preferredSize(child);
        const Vec2 at = Vec2{parentRect.x, parentRect.y} +
                        rt->anchor * Vec2{parentRect.width, parentRect.height} + rt->anchoredPosition -
                        rt->pivot * size;
        return {at.x, at.y, size.x, size.y};
    }
    if (dressesParent(child)) return parentRect;
    const bool sized = child.getComponent<Text>() || child.getComponent<Button>() ||
                       child.getComponent<Slider>() || child.getComponent<Image>() ||
                       (stackingLayout(child) && stackingLayout(child)->fit);
    // A panel or a container without a size of its own fills its parent.
    if (!sized) return parentRect;
    const Vec2 size = preferredSize(child);
    const Vec2 c = parentRect.centre();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

void UiLayout::place(GameObject& object, const UiRect& rect, int parent, bool stackedByParent) {
    int self = parent;
    if (isUi(object)) {
        UiElement e;
        e.object = &object;
        e.rect = rect;
        e.parent = parent;
        e.panel = object.getComponent<Panel>();
        e.layout = object.getComponent<PanelLayout>();
        e.text = object.getComponent<Text>();
        e.image = object.getComponent<Image>();
        e.button = object.getComponent<Button>();
        e.slider = object.getComponent<Slider>();
        e.trigger = object.getComponent<EventTrigger>();
        self = static_cast<int>(elements_.size());
        elements_.push_back(e);
    }
    const std::vector<GameObject*> children = childrenOf(object);
    const PanelLayout* layout = stackingLayout(object);
    if (!layout && stackedByParent && !isUi(object)) layout = &containerStack();
    if (!layout) {
        for (GameObject* c : children) {
            if (c->activeSelf()) place(*c, freeRect(*c, rect), self, false);
        }
        return;
    }
    const bool vertical = layout->stack == PanelLayout::Stack::Vertical;
    const Vec2 block = stackSize(children, vertical, layout->spacing);
    // The block is centred in the panel along the stack (a fitted panel is exactly its size anyway).
    float along = vertical ? rect.y + (rect.height - block.y) * 0.5f : rect.x + (rect.width - block.x) * 0.5f;
    for (GameObject* c : children) {
        if (!c->activeSelf()) continue;
        if (!stacked(*c) || dressesParent(*c)) {
            place(*c, freeRect(*c, rect), self, false);
            continue;
        }
        const Vec2 size = preferredSize(*c);
        UiRect r;
        if (vertical)
            r = {rect.x + (rect.width - size.x) * 0.5f, along, size.x, size.y};
        else
            r = {along, rect.y + (rect.height - size.y) * 0.5f, size.x, size.y};
        along += (vertical ? size.y : size.x) + layout->spacing;
        place(*c, r, self, true);
    }
}

int topmostModal(const std::vector<UiElement>& elements) {
    for (std::size_t i = elements.size(); i-- > 0;) {
        const PanelLayout* l = elements[i].layout;
        if (l && l->card && l->modal) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace hunt
