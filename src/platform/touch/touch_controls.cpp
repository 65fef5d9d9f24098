#include "platform/touch/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/kit.h"
#include "platform/touch.h"

namespace hunt {

namespace {

constexpr const char* kScrollAxis = "Mouse Scroll Wheel";

bool tappable(const EventTrigger& t) {
    return std::any_of(t.triggers.begin(), t.triggers.end(), [](const EventTrigger::Entry& e) {
        return e.eventID == EventTriggerType::PointerClick;
    });
}

// The widget a touch at `p` reaches, by the mouse's rule: the topmost enabled button, slider or tappable, or
// a card, which takes what lands on it; under a dialogue nothing else is reached.
const UiElement* widgetAt(const UiLayout& ui, Vec2 p) {
    const std::vector<UiElement>& elements = ui.elements();
    const int modal = topmostModal(elements);
    for (int i = static_cast<int>(elements.size()) - 1; i >= std::max(modal, 0); --i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        if (!e.rect.contains(p)) continue;
        if (e.button && e.button->enabled()) return &e;
        if (e.slider && e.slider->enabled()) return &e;
        if (e.trigger && e.trigger->enabled() && tappable(*e.trigger)) return &e;
        if (e.layout && e.layout->card) return &e;
    }
    return nullptr;
}

bool cardUp(const UiLayout& ui) {
    return std::any_of(ui.elements().begin(), ui.elements().end(),
                       [](const UiElement& e) { return e.layout && e.layout->card; });
}

LookController* lookOf(const Engine& engine) {
    const Camera* camera = Camera::main(engine);
    return camera ? camera->gameObject().getComponentInParent<LookController>() : nullptr;
}

// A place a front end reports, kept within a range that no screen reaches and whose differences stay finite;
// a place that is no number is no place.
constexpr float kFarthest = 1e6f;
bool readPlace(Vec2& at) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
    at = glm::clamp(at, Vec2{-kFarthest}, Vec2{kFarthest});
    return true;
}

}  // namespace

// ---------------------------------------------------------------- layout

TouchLayout TouchLayout::forCanvas(Vec2 canvas) {
    TouchLayout l;
    l.canvas = canvas;
    const float right = canvas.x;
    const float bottom = canvas.y;
    l.stickHome = {320.f, bottom - 320.f};
    // The right thumb's cluster round the fire button, above the Switch Weapon button (the bottom 124 units
    // of the right edge) and the rounds the window shows over it (up to 298 units from the bottom, 400 from
    // the right), and right of the tip (the middle 960 units of the bottom); the leans, the view
    // toggle and the stances in a row under the Pause button (the top 124 units of the right edge), so that
    // the middle of the right half is left to look.
    const auto at = [&](TouchButton b, std::string_view name, std::string_view label, Vec2 centre,
                        float radius) {
        l.buttons[static_cast<std::size_t>(b)] = {b, name, label, centre, radius};
    };
    // Upright, the narrow screen puts the top banner, Pause, the target's picture and the counter over the
    // first 350 units: the row goes under them (and the HUD's tip under the row), and the use button,
    // whose landscape place is the left thumb's half there, goes over the jump button.
    const bool upright = canvas.y > canvas.x;
    const float row = upright ? 420.f : 250.f;
    const Vec2 use = upright ? Vec2{right - 270.f, bottom - 860.f} : Vec2{right - 740.f, bottom - 420.f};
    at(TouchButton::Fire, "fire", "Fire", {right - 270.f, bottom - 450.f}, 130.f);
    at(TouchButton::Aim, "aim", "Aim", {right - 530.f, bottom - 290.f}, 90.f);
    at(TouchButton::Reload, "reload", "Reload", {right - 500.f, bottom - 540.f}, 78.f);
    at(TouchButton::Jump, "jump", "Jump", {right - 270.f, bottom - 670.f}, 78.f);
    at(TouchButton::Use, "use", "Use", use, 78.f);
    at(TouchButton::LeanLeft, "lean-left", "Lean L", {right - 830.f, row}, 70.f);
    at(TouchButton::LeanRight, "lean-right", "Lean R", {right - 650.f, row}, 70.f);
    at(TouchButton::Camera, "camera", "View", {right - 470.f, row}, 78.f);
    at(TouchButton::Crouch, "crouch", "Crouch", {right - 290.f, row}, 78.f);
    at(TouchButton::Prone, "prone", "Prone", {right - 110.f, row}, 78.f);
    return l;
}

const TouchButtonPlace* TouchLayout::buttonAt(Vec2 p) const {
    for (const TouchButtonPlace& b : buttons) {
        const Vec2 d = p - b.centre;
        if (d.x * d.x + d.y * d.y <= b.radius * b.radius) return &b;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the game

bool touchInPlay(const Engine& engine, const UiLayout& ui, bool adCovers) {
    return !adCovers && lookOf(engine) && engine.findObjectOfType<InputMap>() &&
           engine.time().timeScale > 0.f && !cardUp(ui);
}

TouchContext touchContext(const Engine& engine, const UiLayout& ui, bool adCovers) {
    TouchContext c;
    c.ui = &ui;
    c.inPlay = touchInPlay(engine, ui, adCovers);
    const LookController* look = lookOf(engine);
    c.thirdPerson = look && look->thirdPerson;
    c.now = engine.time().realtimeSinceStartup;
    return c;
}

void applyTouchIntent(Engine& engine, const TouchIntent& i, const TouchIntent& b) {
    InputMap* input = engine.findObjectOfType<InputMap>();
    if (!input) return;
    if (i.moveX != b.moveX || i.moveY != b.moveY) {
        input->moveX = i.moveX;
        input->moveY = i.moveY;
    }
    if (i.sprint != b.sprint) input->sprintHold = i.sprint;
    if (i.aim != b.aim) input->zoomHold = i.aim;
    if (i.leanLeft != b.leanLeft) input->leanLeftHold = i.leanLeft;
    if (i.leanRight != b.leanRight) input->leanRightHold = i.leanRight;
    if (i.fire) input->pressFire();
    if (!i.fireHeld && (b.fireHeld || b.fire)) input->releaseFire();
    if (i.reload) input->pressReload();
    if (i.jump) input->pressJump();
    if (i.crouch) input->pressCrouch();
    if (i.prone) input->pressProne();
    if (i.use) input->pressUse();
    if (i.toggleCameraHeld && !b.toggleCameraHeld) input->pressToggleCamera();
    if (!i.toggleCameraHeld && b.toggleCameraHeld) input->releaseToggleCamera();
    if (LookController* look = lookOf(engine); look && (i.look.x != 0.f || i.look.y != 0.f))
        look->Look(i.look.x, -i.look.y);
    if (i.scroll != b.scroll) TouchAxes::SetAxis(kScrollAxis, i.scroll);
}

// ---------------------------------------------------------------- fingers

TouchControls::TouchControls()
    : layout_(TouchLayout::forCanvas({UiLayout::kReferenceWidth, UiLayout::kReferenceHeight})) {
    fingers_.reserve(10);
}

void TouchControls::setCanvas(Vec2 canvas) {
    if (canvas != layout_.canvas) layout_ = TouchLayout::forCanvas(canvas);
}

TouchControls::Finger* TouchControls::find(std::int64_t id) {
    const auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

const TouchControls::Finger* TouchControls::finger(std::int64_t id) const {
    return const_cast<TouchControls*>(this)->find(id);
}

const TouchControls::Finger* TouchControls::stickFinger() const {
    for (const Finger& f : fingers_)
        if (f.role == Role::Stick) return &f;
    return nullptr;
}

void TouchControls::press(TouchButton b) {
    switch (b) {
        case TouchButton::Fire: pending_.fire = true; break;
        case TouchButton::Reload: pending_.reload = true; break;
        case TouchButton::Jump: pending_.jump = true; break;
        case TouchButton::Crouch: pending_.crouch = true; break;
        case TouchButton::Prone: pending_.prone = true; break;
        case TouchButton::Use: pending_.use = true; break;
        default: break;  // held, read from the fingers
    }
}

void TouchControls::uiDown(Finger& f, const UiLayout& ui) {
    const UiElement* e = widgetAt(ui, f.at);
    f.role = Role::Ui;
    if (!e) return;
    if (e->slider) {
        f.slider = Ref<Slider>(e->slider);
    } else if (e->button || e->trigger) {
        f.widget = Ref<GameObject>(e->object);
    }
}

void TouchControls::dragSlider(Finger& f, const TouchContext& c) {
    Slider* slider = f.slider.get();
    const UiElement* e = slider && c.ui ? c.ui->find(slider->gameObject()) : nullptr;
    if (!e || e->rect.width <= 0.f) return;
    const float t = std::clamp((f.at.x - e->rect.x) / e->rect.width, 0.f, 1.f);
    slider->slide(slider->minValue + t * (slider->maxValue - slider->minValue));
}

void TouchControls::uiUp(Finger& f, const TouchContext& c) {
    GameObject* pressed = f.widget.get();
    if (!pressed || !c.ui) return;
    // A tap lands where it started: lifted elsewhere, nothing happens.
    const UiElement* e = widgetAt(*c.ui, f.at);
    if (!e || e->object != pressed) return;
    if (e->button)
        e->button->click();
    else if (e->trigger)
        e->trigger->raise(EventTriggerType::PointerClick);
}

void TouchControls::down(std::int64_t id, Vec2 at, const TouchContext& c) {
    if (!readPlace(at)) return;
    revealed_ = true;
    if (find(id)) up(id, at, c);  // a finger that never lifted: its old touch ends here
    Finger f;
    f.id = id;
    f.at = at;
    if (c.ui && widgetAt(*c.ui, at)) {
        uiDown(f, *c.ui);
        fingers_.push_back(f);
        if (fingers_.back().slider) dragSlider(fingers_.back(), c);
        return;
    }
    if (!c.inPlay) {
        fingers_.push_back(f);  // ignored until it lifts
        return;
    }
    if (const TouchButtonPlace* b = layout_.buttonAt(at)) {
        f.role = Role::Button;
        f.button = b->button;
        press(b->button);
    } else if (at.x < layout_.canvas.x * 0.5f) {
        if (!stickFinger()) {
            f.role = Role::Stick;
            stickBase_ = at;
        }
    } else {
        const auto looking = std::find_if(fingers_.begin(), fingers_.end(),
                                          [](const Finger& g) { return g.role == Role::Look; });
        if (looking == fingers_.end()) {
            f.role = Role::Look;
        } else if (c.thirdPerson && !pinch_.active) {
            const std::size_t other = static_cast<std::size_t>(looking - fingers_.begin());
            fingers_.push_back(f);
            startPinch(fingers_[other], fingers_.back(), c.now);
            return;
        }
    }
    fingers_.push_back(f);
}

void TouchControls::move(std::int64_t id, Vec2 at, const TouchContext& c) {
    Finger* f = find(id);
    if (!f || !readPlace(at)) return;
    if (!c.inPlay) stopPlay();
    const Vec2 delta = at - f->at;
    f->at = at;
    switch (f->role) {
        case Role::Ui: dragSlider(*f, c); break;
        case Role::Look: look_ += delta; break;
        case Role::Button:
            if (f->button == TouchButton::Fire) look_ += delta;
            break;
        case Role::Pinch: {
            const float spread = pinchSpread();
            const Vec2 middle = pinchMiddle();
            // Spread apart or dragged up together: closer.
            pinch_.zoom += ((spread - pinch_.spread) + (pinch_.middle.y - middle.y)) / kCanvasPerZoomUnit;
            pinch_.spread = spread;
            pinch_.middle = middle;
            break;
        }
        default: break;
    }
}

void TouchControls::up(std::int64_t id, Vec2 at, const TouchContext& c) {
    Finger* f = find(id);
    if (!f) return;
    if (readPlace(at)) f->at = at;  // else it lifts where it was last
    if (f->role == Role::Ui) uiUp(*f, c);
    const bool pinched = f->role == Role::Pinch;
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    if (pinched) endPinch(c.now);
}

void TouchControls::cancelAll() {
    fingers_.clear();
    pinch_ = Pinch{};
    look_ = Vec2{0.f};
    pending_ = TouchIntent{};
    scrollThisFrame_ = 0.f;
}

void TouchControls::stopPlay() {
    for (Finger& f : fingers_)
        if (f.role != Role::Ui) f.role = Role::Ignored;
    pinch_ = Pinch{};
    look_ = Vec2{0.f};
    pending_ = TouchIntent{};
    scrollThisFrame_ = 0.f;
}

void TouchControls::startPinch(Finger& a, Finger& b, double now) {
    a.role = b.role = Role::Pinch;
    const bool wasHolding = pinch_.holding;
    pinch_ = Pinch{};
    pinch_.active = true;
    pinch_.a = a.id;
    pinch_.b = b.id;
    pinch_.spread = glm::length(a.at - b.at);
    pinch_.middle = (a.at + b.at) * 0.5f;
    pinch_.holding = true;
    // A pinch again within the last one's hold goes on holding from where it was.
    pinch_.since = now;
    pinch_.frames = 0;
    if (wasHolding) pinch_.since = now - kPinchScrollAfter;
}

void TouchControls::endPinch(double /*now*/) {
    pinch_.active = false;
    // The finger left on the screen looks again, from where it is.
    for (Finger& f : fingers_)
        if (f.role == Role::Pinch) f.role = Role::Look;
}

float TouchControls::pinchSpread() const {
    const Finger* a = finger(pinch_.a);
    const Finger* b = finger(pinch_.b);
    return a && b ? glm::length(a->at - b->at) : pinch_.spread;
}

Vec2 TouchControls::pinchMiddle() const {
    const Finger* a = finger(pinch_.a);
    const Finger* b = finger(pinch_.b);
    return a && b ? (a->at + b->at) * 0.5f : pinch_.middle;
}

bool TouchControls::pressed(TouchButton b) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [b](const Finger& f) { return f.role == Role::Button && f.button == b; });
}

bool TouchControls::holdingToggle() const {
    return pressed(TouchButton::Camera) || pinch_.holding;
}

Vec2 TouchControls::stickKnob() const {
    const Finger* f = stickFinger();
    if (!f) return layout_.stickHome;
    Vec2 d = f->at - stickBase_;
    const float length = glm::length(d);
    if (length > layout_.stickRadius) d *= layout_.stickRadius / length;
    return stickBase_ + d;
}

Vec2 TouchControls::stickValue() const {
    const Finger* f = stickFinger();
    if (!f) return Vec2{0.f};
    Vec2 v = (f->at - stickBase_) / layout_.stickRadius;
    v.y = -v.y;
    const float length = glm::length(v);
    if (length < layout_.deadZone) return Vec2{0.f};
    return length > 1.f ? v / length : v;
}

bool TouchControls::sprinting() const {
    const Finger* f = stickFinger();
    return f && glm::length(f->at - stickBase_) >= layout_.sprintAt * layout_.stickRadius;
}

TouchIntent TouchControls::frame(const TouchContext& c) {
    if (!c.inPlay) {
        stopPlay();
        return TouchIntent{};
    }
    TouchIntent out = pending_;
    pending_ = TouchIntent{};
    const Vec2 stick = stickValue();
    out.moveX = stick.x;
    out.moveY = stick.y;
    out.sprint = sprinting();
    out.look = look_ * kSwipePerCanvasUnit;
    look_ = Vec2{0.f};
    out.fireHeld = pressed(TouchButton::Fire);
    out.aim = pressed(TouchButton::Aim);
    out.leanLeft = pressed(TouchButton::LeanLeft);
    out.leanRight = pressed(TouchButton::LeanRight);
    const bool newFrame = c.now != lastFrameAt_;
    lastFrameAt_ = c.now;
    // The zoom axis is read as a frame's amount: asked again before the frame, the answer adds up.
    if (newFrame) scrollThisFrame_ = 0.f;
    if (pinch_.holding) {
        if (newFrame) ++pinch_.frames;
        const double held = c.now - pinch_.since;
        if (pinch_.zoom != 0.f && held >= kPinchScrollAfter) {
            scrollThisFrame_ += pinch_.zoom;
            pinch_.zoom = 0.f;
        }
        if (!pinch_.active && held >= kPinchReleaseAfter && pinch_.frames >= kPinchReleaseFrames)
            pinch_ = Pinch{};
    }
    out.scroll = scrollThisFrame_;
    out.toggleCameraHeld = holdingToggle();
    return out;
}

}  // namespace hunt
