/*
 * Turns SDL's events into clicks on the UI and controls for the player. Events are noted as they
 * arrive: held keys and buttons as flags, presses and mouse travel in controls_, fingers in
 * touch_. The frame step then decides whether the mouse is captured for play, hands the gathered
 * controls to the game and clears the presses. Outside capture the mouse points at banners and UI
 * elements, and a click needs its press and release on the same one. The controls handed over last
 * are kept, because releases are found by comparing with them.
 */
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

// Compares without regard to case, so a shortcut "r" answers to the key name "R". The casts keep
// tolower defined for bytes above 127.
bool sameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A trigger takes a tap only if it has an entry for PointerClick; one with other entries alone
// lets the press through to what lies beneath.
bool tappable(const EventTrigger& t) {
    return std::any_of(t.triggers.begin(), t.triggers.end(), [](const EventTrigger::Entry& e) {
        return e.eventID == EventTriggerType::PointerClick;
    });
}

// Looks on the main camera's object and its parents. Null without a main camera or a controller
// there, and then frame captures nothing.
LookController* lookOf(Engine& engine) {
    Camera* camera = Camera::main(engine);
    return camera ? camera->gameObject().getComponentInParent<LookController>() : nullptr;
}

bool modalUp(const UiLayout& layout) {
    return std::any_of(layout.elements().begin(), layout.elements().end(),
                       [](const UiElement& e) { return e.layout && e.layout->card; });
}

// The fingers' controls join the mouse's and the keys': either holds, and their moves and swipes add up.
void mergeTouch(PlayerControls& c, const TouchIntent& t) {
    // Keys and fingers together stay within full speed: 1 and 0.5 give 1, while 1 and -1 cancel
    // out. Look and scroll are distances, so they add up without a limit.
    c.moveX = std::clamp(c.moveX + t.moveX, -1.f, 1.f);
    c.moveY = std::clamp(c.moveY + t.moveY, -1.f, 1.f);
    c.look += t.look;
    c.fire = c.fire || t.fire;
    c.reload = c.reload || t.reload;
    c.jump = c.jump || t.jump;
    c.crouch = c.crouch || t.crouch;
    c.prone = c.prone || t.prone;
    c.use = c.use || t.use;
    c.fireHeld = c.fireHeld || t.fireHeld;
    c.aim = c.aim || t.aim;
    c.sprint = c.sprint || t.sprint;
    c.leanLeft = c.leanLeft || t.leanLeft;
    c.leanRight = c.leanRight || t.leanRight;
    c.toggleCameraHeld = c.toggleCameraHeld || t.toggleCameraHeld;
    c.scroll += t.scroll;
}

}  // namespace

// Moves and holds are written as they stand on every call, presses go only when set, and the ends
// of fire and of the camera toggle are found against `before`, which must be the set handed over
// last.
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
    // A click pressed and let go between two frames arrives as fire without fireHeld. The press
    // goes out now, and `before.fire` brings its release on the next call.
    if (!c.fireHeld && (before.fireHeld || before.fire)) input->releaseFire();
    if (c.reload) input->pressReload();
    if (c.jump) input->pressJump();
    if (c.crouch) input->pressCrouch();
    if (c.prone) input->pressProne();
    if (c.use) input->pressUse();
    if (c.toggleCameraHeld && !before.toggleCameraHeld) input->pressToggleCamera();
    if (!c.toggleCameraHeld && before.toggleCameraHeld) input->releaseToggleCamera();
    // SDL's y grows downwards, so the sign is turned: a mouse moved up by 5 passes +5.
    if (LookController* look = lookOf(engine); look && (c.look.x != 0.f || c.look.y != 0.f))
        look->Look(c.look.x, -c.look.y);
    // Written even when it is 0, which takes back the scroll of the call before.
    TouchAxes::SetAxis(kScrollAxis, c.scroll);
}

// Searches from the last element back, as later ones lie on top. Disabled controls and plain
// pictures are passed over, so what is beneath them can still be hit. The result points into the
// layout's own list.
const UiElement* InputBridge::hit(const UiLayout& layout, Vec2 canvas) {
    const std::vector<UiElement>& elements = layout.elements();
    // Under a dialogue nothing else can be reached: what it does not cover is as dead as what it does.
    const int modal = topmostModal(elements);
    // The dialogue's index is the lowest one tried: with ten elements and a dialogue at 6, only 9
    // down to 6 can be hit. Without a dialogue the negative index becomes 0, and an empty list
    // starts at -1 and ends at once.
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

// Searches in the same order and down to the same limit as hit, so a key cannot reach a button
// that a dialogue keeps from the mouse. False lets the key go on to its meaning in play.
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

// Gives an index into banners_, or -1 for none; press and release are matched by this index.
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
    // A bare card takes the hit, but is not shown as hovered.
    if (e && (e->button || e->slider || e->trigger)) p.hovered = e->object;
    p.pressed = pressed_.get();
    // A slider being dragged takes the place of a pressed button, and a finger's widget counts
    // only when the mouse holds nothing.
    if (Slider* s = dragging_.get()) p.pressed = &s->gameObject();
    // A finger held on a button lights it as the mouse's press does.
    for (const TouchControls::Finger& f : touch_.fingers())
        if (!p.pressed && f.role == TouchControls::Role::Ui) p.pressed = f.widget.get();
    return p;
}

void InputBridge::pointerDown(const UiLayout& layout) {
    // A banner takes the touch that lands on it, as on a phone, whatever the game has under it.
    pressedBanner_ = bannerAt(pointer_);
    if (pressedBanner_ >= 0) return;
    const UiElement* e = hit(layout, pointer_);
    if (!e) return;
    if (e->slider) {
        // A slider jumps to the pointer on the press and follows it from there; buttons and
        // triggers wait for pointerUp.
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
    // The press is forgotten before the button runs, so nothing the click sets off finds it still
    // pending.
    GameObject* pressed = pressed_.get();
    pressed_.reset();
    if (!pressed) return;
    // A click lands where it was pressed, as a touch does: let go elsewhere and nothing happens.
    const UiElement* e = hit(layout, pointer_);
    // The hit is looked up afresh, so a dialogue that has opened over the button since the press
    // also stops the click.
    if (!e || e->object != pressed) return;
    if (e->button)
        e->button->click();
    else if (e->trigger)
        e->trigger->raise(EventTriggerType::PointerClick);
}

// Maps the pointer's place along the slider to its range: a slider at x 100, 200 wide, with values
// 0 to 10, gets 2.5 from a pointer at 150. Beyond either end it stays at the limit. Nothing
// happens when no slider is held, when it is no longer laid out, or when its width would divide by
// zero.
void InputBridge::drag(const UiLayout& layout) {
    Slider* slider = dragging_.get();
    const UiElement* e = slider ? layout.find(slider->gameObject()) : nullptr;
    if (!e || e->rect.width <= 0.f) return;
    const float t = std::clamp((pointer_.x - e->rect.x) / e->rect.width, 0.f, 1.f);
    slider->slide(slider->minValue + t * (slider->maxValue - slider->minValue));
}

// Clicks on the UI act at once, but controls for play are only noted here and reach the game with
// the next call of frame.
void InputBridge::handle(const SDL_Event& event, Engine& engine, const UiLayout& layout, Vec2 pointsToPixels,
                         float canvasScale) {
    if (!playerInput_) return;
    // A touch is the touch controls' own: the mouse SDL makes up from it would click and fire a second time.
    const bool madeUp = (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) ||
                        ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                         event.button.which == SDL_TOUCH_MOUSEID) ||
                        (event.type == SDL_MOUSEWHEEL && event.wheel.which == SDL_TOUCH_MOUSEID);
    if (madeUp) return;
    if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
        // The reverse case: a touch SDL makes up from the mouse is dropped, since the mouse event
        // itself is handled below.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) finger(event, engine, layout);
        return;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN && capture_) touch_.setRevealed(false);
    // From window points to pixels to canvas units: at 2 pixels per point and a scale of 2.5,
    // point 100 is pixel 200 and unit 80. Without a usable scale the point goes to (-1, -1), off
    // the canvas.
    const auto toCanvas = [&](float x, float y) {
        return canvasScale > 0.f ? Vec2{x * pointsToPixels.x, y * pointsToPixels.y} / canvasScale
                                 : Vec2{-1.f};
    };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (capture_) {
                // Several motions can come before one frame, so their travel adds up.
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
                    // The press and the hold are kept apart, so a click already let go before the
                    // next frame still fires.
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
                // With an ad over the game the press lapses instead of clicking what lies beneath.
                if (adCovers_)
                    pressed_.reset();
                else
                    pointerUp(layout);
            }
            break;
        case SDL_MOUSEWHEEL: {
            const LookController* look = lookOf(engine);
            // The wheel counts only in third person, and its turns wait here until frame has held
            // the camera toggle long enough.
            if (capture_ && look && look->thirdPerson) pendingScroll_ += static_cast<float>(event.wheel.y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // A shortcut's button comes before the key's use in play, and a click that reports
            // true ends the key there. Repeats are left out, so holding a key clicks once.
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
                // The `||` keeps a press already noted: with R pressed and let go before the next
                // frame, a plain assignment would let the release wipe it out.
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

bool InputBridge::touchInPlay(const Engine& engine, const UiLayout& layout) const {
    // The qualifier is needed: inside the class this method's own name hides the free function.
    return playerInput_ && hunt::touchInPlay(engine, layout, adCovers_);
}

void InputBridge::finger(const SDL_Event& event, Engine& engine, const UiLayout& layout) {
    TouchContext context = touchContext(engine, layout, adCovers_);
    if (adCovers_) context.ui = nullptr;  // nothing under an ad takes a touch
    // SDL gives a finger's place as a share of the window: 0.5 on a canvas 1920 units wide is 960.
    const Vec2 at{event.tfinger.x * canvas_.x, event.tfinger.y * canvas_.y};
    const std::int64_t id = event.tfinger.fingerId;
    // A banner takes the touch that lands on it, as the mouse's click, before the game's UI and controls.
    if (event.type == SDL_FINGERDOWN && !adCovers_ && bannerFinger_ < 0 && bannerAt(at) >= 0) {
        bannerFinger_ = id;
        fingerBanner_ = bannerAt(at);
        return;
    }
    // From its press to its lift this finger belongs to the banner, and its moves reach nothing
    // else. Lifting it clicks only over the same banner and with no ad up.
    if (id == bannerFinger_) {
        if (event.type == SDL_FINGERUP) {
            if (bannerAt(at) == fingerBanner_ && !adCovers_) bannerClicked_ = fingerBanner_;
            bannerFinger_ = -1;
        }
        return;
    }
    if (event.type == SDL_FINGERDOWN)
        touch_.down(id, at, context);
    else if (event.type == SDL_FINGERMOTION)
        touch_.move(id, at, context);
    else
        touch_.up(id, at, context);
}

// Forgets every hold and any scroll still waiting. A key that stays down through this counts again
// only when another event for it arrives.
void InputBridge::releaseHeld() {
    forward_ = back_ = left_ = right_ = sprint_ = false;
    fireHeld_ = aimHeld_ = toggleHeld_ = leanLeft_ = leanRight_ = false;
    wheelHold_ = false;
    pendingScroll_ = 0.f;
}

// While the mouse is captured, keys, mouse and fingers drive the player together; otherwise the
// fingers do so alone, and with player input off nobody does. The ad's state is stored first, as
// handle and finger go by it until the next call.
void InputBridge::frame(Engine& engine, const UiLayout& layout, bool adCovers, bool focused) {
    adCovers_ = adCovers;
    if (adCovers) {
        pressed_.reset();
        dragging_.reset();
        pressedBanner_ = -1;
    }
    // Away from the window its fingers' lifts may never come: they are let go of.
    if (!focused) touch_.cancelAll();
    const TouchContext touchNow = touchContext(engine, layout, adCovers);
    const TouchIntent touch = playerInput_ ? touch_.frame(touchNow) : TouchIntent{};
    const LookController* look = lookOf(engine);
    // All of these must hold to capture the mouse. A game paused by a time scale of 0, or a card
    // on the screen, gives the pointer back for clicking.
    const bool playing = playerInput_ && mayCapture_ && focused && !adCovers && look &&
                         engine.time().timeScale > 0.f && !modalUp(layout);
    if (playing != capture_) {
        capture_ = playing;
        if (!playing) {
            // Whatever was held is let go, so that nothing walks or fires on while the player is away.
            releaseHeld();
            // Empty controls set against the last ones stop the movement and send the releases
            // still owed for fire and the camera toggle. Clearing handed_ then keeps those
            // releases from going out twice.
            applyControls(engine, PlayerControls{}, handed_);
            handed_ = PlayerControls{};
        }
    }
    if (capture_) {
        // Opposite keys cancel: left and right together give 1 - 1 = 0.
        controls_.moveX = static_cast<float>(right_) - static_cast<float>(left_);
        controls_.moveY = static_cast<float>(forward_) - static_cast<float>(back_);
        controls_.sprint = sprint_;
        controls_.fireHeld = fireHeld_;
        controls_.aim = aimHeld_;
        controls_.leanLeft = leanLeft_;
        controls_.leanRight = leanRight_;
        const double now = engine.time().realtimeSinceStartup;
        // A wheel turn holds the camera toggle by itself: turned at 10.0 s, the hold starts at
        // once, the scroll goes out at 10.3 and the hold ends at 10.7. With the toggle key already
        // down no such hold is made, and the scroll goes out straight away.
        if (pendingScroll_ != 0.f && !toggleHeld_ && !wheelHold_) {
            wheelHold_ = true;
            wheelHoldSince_ = now;
            wheelHoldUntil_ = now + kWheelReleaseAfter;
        }
        if (pendingScroll_ != 0.f && (toggleHeld_ || now - wheelHoldSince_ >= kWheelScrollAfter)) {
            controls_.scroll = pendingScroll_;
            pendingScroll_ = 0.f;
            // Further scrolling lengthens the hold: a turn passed on at 10.6 moves its end from
            // 10.7 to 10.9.
            wheelHoldUntil_ = std::max(wheelHoldUntil_, now + 0.3);
        }
        if (wheelHold_ && pendingScroll_ == 0.f && now >= wheelHoldUntil_) wheelHold_ = false;
        controls_.toggleCameraHeld = toggleHeld_ || wheelHold_;
        mergeTouch(controls_, touch);
        applyControls(engine, controls_, handed_);
        // Kept with the fingers' share merged in, so the next comparison also notices a finger
        // letting go.
        handed_ = controls_;
    } else if (playerInput_) {
        // No pointer to capture (a script plays, the window is away): the fingers alone drive the player.
        applyTouchIntent(engine, touch, touchHanded_);
    }
    // Kept whichever branch ran, so that when capture ends in the middle of a touch, the fingers
    // are still compared with their last state.
    touchHanded_ = touch;
    // Presses count once, and only in play.
    controls_.look = Vec2{0.f};
    controls_.fire = controls_.reload = controls_.jump = controls_.crouch = controls_.prone = controls_.use =
        false;
    // Scroll is set only when there is some, so it has to go back to 0 here. Moves and holds need
    // no clearing: the next captured frame writes them anew from the flags, which also drops what
    // the fingers added.
    controls_.scroll = 0.f;
}

}  // namespace hunt::window
