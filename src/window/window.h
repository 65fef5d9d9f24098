#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, vsync on, resizable to any size.
//
// Opening refuses to pretend: without a real display (SDL's offscreen or dummy drivers, unless the user
// asked for one by name in SDL_VIDEODRIVER) or without OpenGL 3.3 it fails with one line saying why, before
// anything of the game has started.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"

struct SDL_Window;

namespace hunt::window {

struct WindowOptions {
    int width = 1280;  // pixels
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Hunt";
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top
};

class Window {
  public:
    // Null, with one line for the user in `error`, when there is no display or no OpenGL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable size in pixels; zero while the window is minimised or has no area.
    Vec2 drawableSize() const;
    void swap();
    // The back buffer as drawn so far this frame.
    Pixels readPixels() const;
    void resize(int width, int height);
    // Relative mouse mode: the pointer is hidden and held, and motion arrives as deltas.
    void captureMouse(bool capture);
    bool mouseCaptured() const { return captured_; }
    // A minimised window has no drawable area, whatever its last size was.
    void setMinimized(bool minimized) { minimized_ = minimized; }
    std::string renderer() const;

  private:
    Window() = default;
#if defined(__EMSCRIPTEN__)
    static std::unique_ptr<Window> openInPage(const WindowOptions& options, std::string& error);
#endif
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool captured_ = false;
    bool minimized_ = false;
};

}  // namespace hunt::window
