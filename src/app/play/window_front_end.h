#pragma once
// The desktop window's front end of `hunt play`: opens the window before the session starts, then runs the
// session in the window's loop. The engine runs its frames as usual (its real-time mode when a person plays);
// after every frame the window takes its events, draws the frame and shows it. Three ways to play: a person
// at the mouse and keyboard, the demo's autopilot (--autopilot), or a script (--script FILE) with the
// window's own commands besides every `hunt run` command:
//
//   screenshot FILE    the window as it is now, as a PNG file
//   where NAME         the rectangle of the UI object NAME, in window pixels
//   click NAME         a synthetic mouse click at the middle of the UI object NAME
//   drag NAME VALUE    a synthetic mouse drag of the slider NAME to VALUE
//   key KEY            a synthetic key press and release (a key name: Escape, Q, Return, ...)
//   resize W H         resizes the window to W by H pixels
//   window EVENT       a synthetic window event: close, minimize, restore, focus-lost, focus-gained

#include <memory>

#include "app/play_front_end.h"

namespace hunt::window {
class Window;
}

namespace hunt::app {

class WindowFrontEnd : public PlayFrontEnd {
  public:
    WindowFrontEnd();
    ~WindowFrontEnd() override;
    std::optional<std::string> open(const PlayOptions& options) override;
    int play(PlaySession& session) override;

  private:
    PlayOptions options_;
    std::unique_ptr<window::Window> window_;
};

}  // namespace hunt::app
