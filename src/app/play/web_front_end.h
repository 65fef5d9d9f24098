#pragma once
// The browser's front end of `hunt play` (the web tree only): the page's canvas is the window, and the
// browser runs the frames (requestAnimationFrame) instead of a loop. The page talks to it through a few
// exported functions (web/shell.html and web/page.js call them):
//
//   hunt_page_hidden(hidden)   the page was hidden (1) or shown again (0): the game's trip to the background
//                              and back, exactly as the desktop window's focus loss and return
//   hunt_command(line)         runs one script line (every `hunt run` command, and `where` as in the desktop
//                              window) and returns what it printed since the last call: the page's test hook.
//                              A `wait` or `frames` passes over the page's own frames instead, and
//                              hunt_command_waiting() says 1 until it is over
//
// Touches reach the game through SDL's browser backend, as the same finger (and, for a single finger, mouse)
// events that a touch screen gives the desktop window.

#include "app/play_front_end.h"

namespace hunt::app {

class WebFrontEnd : public PlayFrontEnd {
  public:
    std::optional<std::string> open(const PlayOptions& options) override;
    // Starts the frames and does not return: the page runs the session from now on.
    int play(PlaySession& session) override;

  private:
    PlayOptions options_;
};

}  // namespace hunt::app
