#pragma once
// A script's fingers on a window's game view, as the desktop window and the page both feed them: SDL finger
// events on the canvas, exactly as a phone's own touches come out of SDL, and the touch controls' listing
// read from the view's input bridge.

#include <string>
#include <vector>

#include "app/touch_commands.h"
#include "platform/engine.h"
#include "window/game_view.h"

namespace hunt::app {

// Pushes `line` onto SDL's queue as a finger event on the view's window; false (nothing pushed) while the
// window has no canvas to land on. A lifted finger rises where it last was, as a real one does.
bool pushFinger(window::GameView& view, const TouchLine& line);

// The touch controls as the `touch` command lists them, with what covers or pauses them now.
std::vector<std::string> viewTouchListing(window::GameView& view, Engine& engine, bool adCovers);

}  // namespace hunt::app
