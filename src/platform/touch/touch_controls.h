#pragma once
// The touch-controls package: the on-screen controls of a phone's shooter, as logic over fingers. A front end
// (the desktop window's finger events, the browser's touches, a script's `touch` lines) reports fingers going
// down, moving and lifting in screen-canvas units (the UI's canvas, y down); between two frames it takes what
// they asked of the player (`frame`) and hands that to the kit (`applyTouchIntent`); and it draws the
// controls where `layout` puts them while `shown` says so.
//
// A finger belongs for its whole life to what it first touched:
// - A UI widget under it (a button, a slider, a tappable panel, a card), in play or not: a button is clicked
//   and a tappable tapped when the finger lifts over the same widget, as the mouse's click does, and a slider
//   follows the finger. So the HUD's own buttons (Pause, Switch Weapon, the tip) take the touches that start
//   on them, and those never fire or look.
// - In play, a control button: fire (pressed, held while the finger stays, and its drag turns the view, so
//   that one thumb aims and shoots), aim, lean left and lean right (held), reload, jump, crouch, prone and
//   use (pressed), and the camera toggle, held as long as the finger is: the camera's own rule makes a short
//   touch a tap (switch the view) and a long one an orbit.
// - In play, the left half: the move stick, its base where the finger landed; pushed to the rim it sprints.
// - In play, the right half: look, the drag turning the view. In third person a second finger there makes
//   the two a pinch: spreading them or dragging both up brings the camera closer, through the zoom axis
//   ("Mouse Scroll Wheel"), while the pinch holds the camera toggle, since the camera zooms only while it
//   orbits (the toggle held past 0.2 s; a release within 30 frames would be a tap, so the hold outlasts it).
// Out of play (a card up, the clock stopped, no player, an ad over the game) only the UI takes fingers; the
// fingers that held controls when play stopped let go of them and are ignored until they lift.
//
// Nothing here allocates per frame once the fingers have been seen: the finger list keeps its room. A place
// that is not a number is no event; one far off the screen is held at a million canvas units.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui_layout.h"

namespace hunt {

class Engine;
class GameObject;
class Slider;

enum class TouchButton : std::uint8_t {
    Fire,
    Aim,
    Reload,
    Jump,
    Crouch,
    Prone,
    LeanLeft,
    LeanRight,
    Camera,
    Use
};
inline constexpr std::size_t kTouchButtonCount = 10;

struct TouchButtonPlace {
    TouchButton button;
    std::string_view name;   // the listing's word: fire, aim, ...
    std::string_view label;  // what the button shows
    Vec2 centre{0.f};        // canvas units
    float radius = 0.f;      // canvas units; the button takes touches within it
};

// Where the controls sit on a screen canvas: laid out for a phone held in landscape, anchored to the
// canvas's corners so that a wider or taller canvas keeps them at its edges, clear of the HUD's buttons
// (Pause at the top right, Switch Weapon at the bottom right, the tip at the bottom middle).
struct TouchLayout {
    static constexpr float kLabelSize =
        36.f;  // font size, canvas units: 13.7 CSS pixels at a 412 px tall phone
    Vec2 canvas{UiLayout::kReferenceWidth, UiLayout::kReferenceHeight};
    Vec2 stickHome{0.f};        // where the stick's base is drawn at rest
    float stickRadius = 170.f;  // the knob's travel, canvas units; at the rim it sprints
    float knobRadius = 80.f;
    float sprintAt = 0.9f;   // of the travel
    float deadZone = 0.08f;  // of the travel: a resting thumb does not creep
    std::array<TouchButtonPlace, kTouchButtonCount> buttons{};

    static TouchLayout forCanvas(Vec2 canvas);
    // The topmost control button whose circle holds `p`, or null.
    const TouchButtonPlace* buttonAt(Vec2 p) const;
    const TouchButtonPlace& place(TouchButton b) const { return buttons[static_cast<std::size_t>(b)]; }
};

// What the controls hand the player between two frames, in the window's terms (PlayerControls).
struct TouchIntent {
    float moveX = 0.f;  // strafe, -1 left .. 1 right
    float moveY = 0.f;  // walk, -1 back .. 1 forward
    bool sprint = false;
    Vec2 look{0.f};  // the view's swipe since the last frame, swipe units, x right and y down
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
    bool leanLeft = false;
    bool leanRight = false;
    bool toggleCameraHeld = false;
    float scroll = 0.f;  // zoom axis units this frame (+1 is 5 units closer)

    bool operator==(const TouchIntent&) const = default;
};

// What the controls need to know of the game at each event.
struct TouchContext {
    const UiLayout* ui = nullptr;  // the UI as it is on screen now; null for none
    bool inPlay = false;           // a level being played: the controls take fingers
    bool thirdPerson = false;
    double now = 0.0;  // real seconds since start
};

// Whether the game is being played: a player's view with its clock running, no card up, no ad over it.
bool touchInPlay(const Engine& engine, const UiLayout& ui, bool adCovers);
// The context of that engine now.
TouchContext touchContext(const Engine& engine, const UiLayout& ui, bool adCovers);

// Hands the intent to the kit's input map, look controller and zoom axis. Only what differs from `before`
// (what the last call handed) is written, so that the controls leave alone what a script or another device
// set: a stick at rest does not hold the body still.
void applyTouchIntent(Engine& engine, const TouchIntent& intent, const TouchIntent& before);

class TouchControls {
  public:
    enum class Role : std::uint8_t { Ui, Stick, Look, Button, Pinch, Ignored };
    struct Finger {
        std::int64_t id = 0;
        Role role = Role::Ignored;
        Vec2 at{0.f};                            // canvas units
        TouchButton button = TouchButton::Fire;  // Role::Button
        Ref<GameObject> widget;                  // Role::Ui: the button or tappable pressed
        Ref<Slider> slider;                      // Role::Ui: the slider dragged
    };
    // A swipe unit per canvas unit: a thumb across half a phone's screen turns the view about half round.
    static constexpr float kSwipePerCanvasUnit = 1.f;
    // Canvas units of spread (or of a two-finger drag) per unit of the zoom axis: a pinch across the screen
    // goes most of the way from the farthest view to the nearest.
    static constexpr float kCanvasPerZoomUnit = 500.f;
    static constexpr double kPinchScrollAfter = 0.3;   // s of the pinch's hold before its zoom counts
    static constexpr double kPinchReleaseAfter = 0.7;  // s: the hold ends no sooner, so it is never a tap
    static constexpr int kPinchReleaseFrames = 32;     // nor within 30 frames, however long they are

    TouchControls();

    // The screen canvas the fingers come in; the controls lay out for it.
    void setCanvas(Vec2 canvas);
    const TouchLayout& layout() const { return layout_; }

    void down(std::int64_t id, Vec2 at, const TouchContext& context);
    void move(std::int64_t id, Vec2 at, const TouchContext& context);
    void up(std::int64_t id, Vec2 at, const TouchContext& context);
    // Every finger gone without a click (the window lost its touches); what they held is let go.
    void cancelAll();

    // Between frames: what the fingers ask of the player now, presses and swipes counted once.
    TouchIntent frame(const TouchContext& context);

    // Drawn once a finger has touched the screen (a mouse player never sees them), while in play.
    bool shown(const TouchContext& context) const { return revealed_ && context.inPlay; }
    bool revealed() const { return revealed_; }
    void setRevealed(bool on) { revealed_ = on; }

    const std::vector<Finger>& fingers() const { return fingers_; }
    const Finger* finger(std::int64_t id) const;
    bool stickHeld() const { return stickFinger() != nullptr; }
    Vec2 stickBase() const { return stickHeld() ? stickBase_ : layout_.stickHome; }
    Vec2 stickKnob() const;
    // The stick's value, x right and y forward, within the unit circle (0 at rest).
    Vec2 stickValue() const;
    bool sprinting() const;
    bool pressed(TouchButton b) const;
    bool pinching() const { return pinch_.active; }
    bool holdingToggle() const;

  private:
    Finger* find(std::int64_t id);
    const Finger* stickFinger() const;
    void uiDown(Finger& f, const UiLayout& ui);
    void uiUp(Finger& f, const TouchContext& context);
    void dragSlider(Finger& f, const TouchContext& context);
    void press(TouchButton b);
    // Play stopped: the controls let go, and their fingers are ignored until they lift.
    void stopPlay();
    void startPinch(Finger& a, Finger& b, double now);
    void endPinch(double now);
    float pinchSpread() const;
    Vec2 pinchMiddle() const;

    TouchLayout layout_;
    std::vector<Finger> fingers_;
    bool revealed_ = false;
    Vec2 stickBase_{0.f};
    Vec2 look_{0.f};       // canvas units since the last frame
    TouchIntent pending_;  // the presses since the last frame
    struct Pinch {
        bool active = false;
        std::int64_t a = 0, b = 0;
        float spread = 0.f;
        Vec2 middle{0.f};
        float zoom = 0.f;      // axis units not handed yet
        bool holding = false;  // the camera toggle, for the pinch
        double since = 0.0;
        int frames = 0;  // frames the hold has lasted
    } pinch_;
    float scrollThisFrame_ = 0.f;  // the zoom handed for the coming frame so far
    double lastFrameAt_ = -1.0;    // a front end may ask twice between two frames; a frame is counted once
};

}  // namespace hunt
