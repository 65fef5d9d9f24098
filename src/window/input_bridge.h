#pragma once
// The player's mouse and keyboard, fed to the game through the seams the scripts use.
//
// On the UI (a free pointer): a click on a button is the button's click, as `press` does; a drag on a slider
// moves it as `slide` does; a click on a tappable panel is its pointer click, as `tap` does. The topmost
// element under the pointer takes it, and a card takes the clicks that land on it; while a dialogue (a modal
// card) is up, nothing drawn under it takes a click or a key. A banner takes the clicks that land on it, as
// an ad click. A key that a button names as its shortcut (Escape for pause, Q for the weapon switch, Return
// for OK) clicks the topmost such button.
//
// In play (the pointer captured for looking): the controls are gathered into PlayerControls, and one small
// function hands them to the kit's input map, as the scripts' `move`, `fire`, `reload`, `jump`, `stance`,
// `sprint`, `lean` and `aim` do (presses and holds; the weapon in hand fires through the crosshair on the
// next frame), the look controller's swipe, and the scroll axis.
//
// Fingers (SDL's finger events, which a touch screen and the browser's touches both give) go to the touch
// controls (platform/touch.h), the mouse events SDL makes up from them are left out, and what the controls
// ask of the player joins the mouse's and the keys'. The controls are drawn once a finger has touched the
// window; a click of a real mouse in play puts them away again and the pointer is captured as before.
//
// While a full-screen ad covers the screen the game gets no input at all, as on a phone.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/touch.h"
#include "window/ui_renderer.h"

union SDL_Event;

namespace hunt::window {

// What the player asks of the player character this frame.
struct PlayerControls {
    float moveX = 0.f;  // strafe, -1 left .. 1 right
    float moveY = 0.f;  // walk, -1 back .. 1 forward
    Vec2 look{0.f};     // pointer motion, pixels, x right and y down
    // Pressed since the last frame.
    bool fire = false;
    bool reload = false;
    bool jump = false;
    bool crouch = false;
    bool prone = false;
    bool use = false;
    // Held.
    bool fireHeld = false;
    bool aim = false;
    bool sprint = false;
    bool leanLeft = false;
    bool leanRight = false;
    bool toggleCameraHeld = false;
    float scroll = 0.f;  // zoom axis units this frame (+1 is one notch closer)
};

// Hands the controls to the kit. `before` is what the last call handed (for the releases).
void applyControls(Engine& engine, const PlayerControls& controls, const PlayerControls& before);

class InputBridge {
  public:
    // Whether the player's own input reaches the game (off under the autopilot; the window still closes).
    void setPlayerInput(bool on) { playerInput_ = on; }
    bool playerInput() const { return playerInput_; }
    // Whether the pointer may be captured for looking (an interactive session).
    void setMayCapture(bool on) { mayCapture_ = on; }

    // One event; `pixelScale` converts window points to drawable pixels, `canvasScale` pixels to canvas.
    void handle(const SDL_Event& event, Engine& engine, const UiLayout& layout, Vec2 pointsToPixels,
                float canvasScale);
    // After the events of a frame: works out capture and hands the controls to the kit.
    void frame(Engine& engine, const UiLayout& layout, bool adCovers, bool focused);

    bool wantsCapture() const { return capture_; }
    // The screen canvas the fingers land on (the window's drawable area in canvas units).
    void setCanvas(Vec2 canvas) {
        canvas_ = canvas;
        touch_.setCanvas(canvas);
    }
    const TouchControls& touch() const { return touch_; }
    // Whether the touch controls are in play now, and so drawn once revealed.
    bool touchInPlay(const Engine& engine, const UiLayout& layout) const;
    PointerState pointer(const UiLayout& layout) const;
    // The element a pointer at `canvas` would reach, or null.
    static const UiElement* hit(const UiLayout& layout, Vec2 canvas);
    // Clicks the topmost active button whose shortcut is `key`; false when there is none.
    static bool clickShortcut(const UiLayout& layout, const std::string& key);

    // The banners on screen this frame, canvas units, in drawing order: they take the clicks that land on
    // them before the game's UI does.
    void setBanners(std::vector<UiRect> banners) { banners_ = std::move(banners); }
    // The banner (its index in what setBanners gave) clicked since the last call, or -1.
    int takeBannerClick() { return std::exchange(bannerClicked_, -1); }

  private:
    void pointerDown(const UiLayout& layout);
    void pointerUp(const UiLayout& layout);
    void drag(const UiLayout& layout);
    void releaseHeld();
    int bannerAt(Vec2 canvas) const;
    void finger(const SDL_Event& event, Engine& engine, const UiLayout& layout);

    bool playerInput_ = true;
    bool mayCapture_ = true;
    bool capture_ = false;
    bool adCovers_ = false;
    Vec2 pointer_{-1.f};
    Ref<GameObject> pressed_;  // the button or tappable under a held click
    Ref<Slider> dragging_;
    std::vector<UiRect> banners_;
    int pressedBanner_ = -1;
    int bannerClicked_ = -1;
    // Keys and buttons held.
    bool forward_ = false, back_ = false, left_ = false, right_ = false, sprint_ = false;
    bool fireHeld_ = false, aimHeld_ = false, toggleHeld_ = false, leanLeft_ = false, leanRight_ = false;
    PlayerControls controls_;
    PlayerControls handed_;  // what the kit was last given
    // The wheel holds the camera toggle for a moment, as a thumb holds it to zoom.
    float pendingScroll_ = 0.f;
    bool wheelHold_ = false;
    double wheelHoldSince_ = 0.0;
    double wheelHoldUntil_ = 0.0;
    TouchControls touch_;
    std::int64_t bannerFinger_ = -1;  // the finger on a banner, which takes it
    int fingerBanner_ = -1;
    TouchIntent touchHanded_;  // what the touch controls last asked
    Vec2 canvas_{UiLayout::kReferenceWidth, UiLayout::kReferenceHeight};
};

}  // namespace hunt::window
