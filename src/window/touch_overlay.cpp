/*
 * Turns the touch controls' layout and current state into UiRenderer shapes, queued from back to
 * front.
 */
#include "window/touch_overlay.h"

namespace hunt::window {

namespace {

constexpr Color kShade{0.f, 0.f, 0.f, 0.3f};
constexpr Color kRim{1.f, 1.f, 1.f, 0.6f};
constexpr Color kKnob{1.f, 1.f, 1.f, 0.7f};
constexpr Color kSprint{1.f, 0.8f, 0.28f, 0.9f};
constexpr Color kHeld{0.84f, 0.48f, 0.13f, 0.8f};
constexpr Color kLabel{1.f, 1.f, 1.f, 0.95f};
constexpr float kRimWidth = 6.f;  // canvas units

}  // namespace

void drawTouchControls(UiRenderer& ui, const TouchControls& controls) {
    const TouchLayout& layout = controls.layout();
    const Vec2 base = controls.stickBase();
    ui.disc(base, layout.stickRadius, kShade);
    ui.ring(base, layout.stickRadius, kRimWidth, kRim);
    // The knob comes after the base, so it blends over it wherever the thumb has moved it.
    ui.disc(controls.stickKnob(), layout.knobRadius, controls.sprinting() ? kSprint : kKnob);
    for (const TouchButtonPlace& b : layout.buttons) {
        // Fill, rim, then label: later shapes cover earlier ones, so the label stays legible on a
        // lit button.
        ui.disc(b.centre, b.radius, controls.pressed(b.button) ? kHeld : kShade);
        ui.ring(b.centre, b.radius, kRimWidth, kRim);
        ui.caption(b.centre, b.label, TouchLayout::kLabelSize, kLabel);
    }
}

}  // namespace hunt::window
