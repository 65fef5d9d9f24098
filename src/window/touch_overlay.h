#pragma once
// The touch controls drawn over the game, where their layout puts them: the move stick's base and knob (the
// base where the thumb landed, the knob gold while it sprints), and the round buttons with their labels, lit
// while a finger holds them. Translucent, so the game shows through.

#include "platform/touch.h"
#include "window/ui_renderer.h"

namespace hunt::window {

void drawTouchControls(UiRenderer& ui, const TouchControls& controls);

}  // namespace hunt::window
