#include "window/input_bridge.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/kit.h"
#include "platform/touch.h"

namespace hunt::window {

namespace {

constexpr const char* kScrollAxis = "Mouse Scroll Wheel";
// The wheel's hold of the camera toggle: long enough for the camera to orbit by hand (0.2 s) before the
// scroll counts, and released well after the time within which a release would be a tap (30 frames).
constexpr double kWheelScrollAfter = 0.3;
constexpr double kWheelReleaseAfter = 0.7;

bool sameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool tappable(const EventTrigger& t) {
    return std::any_of(t.triggers.begin(), t.triggers.end(), [](const EventTrigger::Entry& e) {
        return e.eventID == EventTriggerType::PointerClick;
    });
}

LookController* lookOf(Engine& engine) {
    Camera* camera = Camera::main(engine);
    return camera ? camera->gameObject().getComponentInParent<LookController>() : nullptr;
}

bool modalUp(const UiLayout& layout) {
    return std::any_of(layout.elements().begin(), layout.elements().end(),
                       [](const UiElement& e) { return e.layout && e.layout->card; });
}

}  // namespace

void applyControls(Engine& engine, const PlayerControls& c, const PlayerControls& before) {
    InputMap* input = engine.findObjectOfType<InputMap>();
    if (!input) return;
    input->moveX = c.moveX;
    input->moveY = c.moveY;
    input->sprintHold = c.sprint;
    input->zoomHold = c.aim;
    input->leanLeftHold = c.leanLeft;
    input->leanRightHold = c.leanRight;
    if (c.fire) input->pressFire();
    if (!c.fireHeld && (before.fireHeld || before.fire)) input->releaseFire();
    if (c.reload) input->pressReload();
    if (c.jump) input->pressJump();
    if (c.crouch) input->pressCrouch();
    if (c.prone) input->pressProne();
    if (c.use) input->pressUse();
    if (c.toggleCameraHeld && !before.toggleCameraHeld) input->pressToggleCamera();
    if (!c.toggleCameraHeld && before.toggleCameraHeld) input->releaseToggleCamera();
    if (LookController* look = lookOf(engine); look && (c.look.x != 0.f || c.look.y != 0.f))
        look->Look(c.look.x, -c.look.y);
    TouchAxes::SetAxis(kScrollAxis, c.scroll);
}

const UiElement* InputBridge::hit(const UiLayout& layout, Vec2 canvas) {
    const std::vector<UiElement>& elements = layout.elements();
    // Under a dialogue nothing else can be reached: what it does not cover is as dead as what it does.
    const int modal = topmostModal(elements);
    for (int i = static_cast<int>(elements.size()) - 1; i >= std::max(modal, 0); --i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        if (!e.rect.contains(canvas)) continue;
        if (e.button && e.button->enabled()) return &e;
        if (e.slider && e.slider->enabled()) return &e;
        if (e.trigger && e.trigger->enabled() && tappable(*e.trigger)) return &e;
        if (e.layout && e.layout->card) return &e;  // a card takes what lands on it
    }
    return nullptr;
}

bool InputBridge::clickShortcut(const UiLayout& layout, const std::string& key) {
    const std::vector<UiElement>& elements = layout.elements();
    const int modal = topmostModal(elements);
    for (int i = static_cast<int>(elements.size()) - 1; i >= std::max(modal, 0); --i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        if (!e.button) continue;
        const KeyShortcut* shortcut = e.object->getComponent<KeyShortcut>();
        if (shortcut && sameKey(shortcut->key, key) && e.button->enabled()) return e.button->click();
    }
    return false;
}

int InputBridge::bannerAt(Vec2 canvas) const {
    // Banners are drawn over the game's UI; the last one drawn is on top.
    for (int i = static_cast<int>(banners_.size()) - 1; i >= 0; --i) {
        if (banners_[static_cast<std::size_t>(i)].contains(canvas)) return i;
    }
    return -1;
}

PointerState InputBridge::pointer(const UiLayout& layout) const {
    PointerState p;
    p.canvas = pointer_;
    p.visible = !capture_ && playerInput_;
    const UiElement* e = hit(layout, pointer_);
    if (e && (e->button || e->slider || e->trigger)) p.hovered = e->object;
    p.pressed = pressed_.get();
    if (Slider* s = dragging_.get()) p.pressed = &s->gameObject();
    return p;
}

void InputBridge::pointerDown(const UiLayout& layout) {
    // A banner takes the touch that lands on it, as on a phone, whatever the game has under it.
    pressedBanner_ = bannerAt(pointer_);
    if (pressedBanner_ >= 0) return;
    const UiElement* e = hit(layout, pointer_);
    if (!e) return;
    if (e->slider) {
        dragging_ = Ref<Slider>(e->slider);
        drag(layout);
    } else if (e->button || e->trigger) {
        pressed_ = Ref<GameObject>(e->object);
    }
}

void InputBridge::pointerUp(const UiLayout& layout) {
    dragging_.reset();
    if (pressedBanner_ >= 0) {
        if (bannerAt(pointer_) == pressedBanner_) bannerClicked_ = pressedBanner_;
        pressedBanner_ = -1;
        return;
    }
    GameObject* pressed = pressed_.get();
    pressed_.reset();
    if (!pressed) return;
    // A click lands where it was pressed, as a touch does: let go elsewhere and nothing happens.
    const UiElement* e = hit(layout, pointer_);
    if (!e || e->object != pressed) return;
    if (e->button)
        e->button->click();
    else if (e->trigger)
        e->trigger->raise(EventTriggerType::PointerClick);
}

void InputBridge::drag(const UiLayout& layout) {
    Slider* slider = dragging_.get();
    const UiElement* e = slider ? layout.find(slider->gameObject()) : nullptr;
    if (!e || e->rect.width <= 0.f) return;
    const float t = std::clamp((pointer_.x - e->rect.x) / e->rect.width, 0.f, 1.f);
    slider->slide(slider->minValue + t * (slider->maxValue - slider->minValue));
}

void InputBridge::handle(const SDL_Event& event, Engine& engine, const UiLayout& layout, Vec2 pointsToPixels,
                         float canvasScale) {
    if (!playerInput_) return;
    const auto toCanvas = [&](float x, float y) {
        return canvasScale > 0.f ? Vec2{x * pointsToPixels.x, y * pointsToPixels.y} / canvasScale
                                 : Vec2{-1.f};
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (capture_) {
                controls_.look +=
                    Vec2{static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)};
            } else {
                pointer_ = toCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                if (!adCovers_) drag(layout);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (capture_) {
                if (event.button.button == SDL_BUTTON_LEFT) {
                    controls_.fire = true;
                    fireHeld_ = true;
                }
                if (event.button.button == SDL_BUTTON_RIGHT) aimHeld_ = true;
            } else if (event.button.button == SDL_BUTTON_LEFT && !adCovers_) {
                pointer_ = toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                pointerDown(layout);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) fireHeld_ = false;
            if (event.button.button == SDL_BUTTON_RIGHT) aimHeld_ = false;
            if (!capture_ && event.button.button == SDL_BUTTON_LEFT) {
                pointer_ = toCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                if (adCovers_)
                    pressed_.reset();
                else
                    pointerUp(layout);
            }
            break;
        case SDL_MOUSEWHEEL: {
            const LookController* look = lookOf(engine);
            if (capture_ && look && look->thirdPerson) pendingScroll_ += static_cast<float>(event.wheel.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            if (down && !event.key.repeat && !adCovers_ && clickShortcut(layout, SDL_GetKeyName(key))) break;
            switch (key) {
                case SDLK_w:
                case SDLK_UP: forward_ = down; break;
                case SDLK_s:
                case SDLK_DOWN: back_ = down; break;
                case SDLK_a:
                case SDLK_LEFT: left_ = down; break;
                case SDLK_d:
                case SDLK_RIGHT: right_ = down; break;
                case SDLK_LSHIFT:
                case SDLK_RSHIFT: sprint_ = down; break;
                case SDLK_v: toggleHeld_ = down; break;
                case SDLK_z: leanLeft_ = down; break;
                case SDLK_x: leanRight_ = down; break;
                case SDLK_r: controls_.reload = controls_.reload || (down && !event.key.repeat); break;
                case SDLK_SPACE: controls_.jump = controls_.jump || (down && !event.key.repeat); break;
                case SDLK_c: controls_.crouch = controls_.crouch || (down && !event.key.repeat); break;
                case SDLK_LCTRL: controls_.prone = controls_.prone || (down && !event.key.repeat); break;
                case SDLK_e: controls_.use = controls_.use || (down && !event.key.repeat); break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

void InputBridge::releaseHeld() {
    forward_ = back_ = left_ = right_ = sprint_ = false;
    fireHeld_ = aimHeld_ = toggleHeld_ = leanLeft_ = leanRight_ = false;
    wheelHold_ = false;
    pendingScroll_ = 0.f;
}

void InputBridge::frame(Engine& engine, const UiLayout& layout, bool adCovers, bool focused) {
    adCovers_ = adCovers;
    if (adCovers) {
        pressed_.reset();
        dragging_.reset();
        pressedBanner_ = -1;
    }
    const LookController* look = lookOf(engine);
    const bool playing = playerInput_ && mayCapture_ && focused && !adCovers && look &&
                         engine.time().timeScale > 0.f && !modalUp(layout);
    if (playing != capture_) {
        capture_ = playing;
        if (!playing) {
            // Whatever was held is let go, so that nothing walks or fires on while the player is away.
            releaseHeld();
            applyControls(engine, PlayerControls{}, handed_);
            handed_ = PlayerControls{};
        }
    }
    if (capture_) {
        controls_.moveX = static_cast<float>(right_) - static_cast<float>(left_);
        controls_.moveY = static_cast<float>(forward_) - static_cast<float>(back_);
        controls_.sprint = sprint_;
        controls_.fireHeld = fireHeld_;
        controls_.aim = aimHeld_;
        controls_.leanLeft = leanLeft_;
        controls_.leanRight = leanRight_;
        const double now = engine.time().realtimeSinceStartup;
        if (pendingScroll_ != 0.f && !toggleHeld_ && !wheelHold_) {
            wheelHold_ = true;
            wheelHoldSince_ = now;
            wheelHoldUntil_ = now + kWheelReleaseAfter;
        }
        if (pendingScroll_ != 0.f && (toggleHeld_ || now - wheelHoldSince_ >= kWheelScrollAfter)) {
            controls_.scroll = pendingScroll_;
            pendingScroll_ = 0.f;
            wheelHoldUntil_ = std::max(wheelHoldUntil_, now + 0.3);
        }
        if (wheelHold_ && pendingScroll_ == 0.f && now >= wheelHoldUntil_) wheelHold_ = false;
        controls_.toggleCameraHeld = toggleHeld_ || wheelHold_;
        applyControls(engine, controls_, handed_);
        handed_ = controls_;
    }
    // Presses count once, and only in play.
    controls_.look = Vec2{0.f};
    controls_.fire = controls_.reload = controls_.jump = controls_.crouch = controls_.prone = controls_.use =
        false;
    controls_.scroll = 0.f;
}

}  // namespace hunt::window
