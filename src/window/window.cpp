/*
 * Opens the game's window through SDL2 with an OpenGL context, then reports its size, shows its
 * frames and copies them back to memory. Opening goes in a fixed order: the video subsystem, the
 * driver check, the context attributes, the window, then the context. A failed step fills `error`
 * and returns null, and the half-built object undoes whatever was done before it. Web builds take
 * a path of their own, with a WebGL 2 context. Reading pixels and naming the renderer need the
 * context that opening made current.
 */
#include "window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "window/gl.h"

namespace hunt::window {

namespace {

// SDL falls back to drivers that draw nowhere; a user who asked for one by name gets it.
bool headlessDriver(const char* driver) {
    // A null name, which SDL gives when no driver is running, counts as not headless.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

const char* kNoDisplay = "there is no display to open a window on";

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
#if defined(__EMSCRIPTEN__)
    return openInPage(options, error);
#endif
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool x11 = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const bool wayland = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset. A driver asked for by name skips the display checks, so
    // SDL_VIDEODRIVER=offscreen works with no DISPLAY at all.
    if (!asked || !*asked) {
        if (!x11 && !wayland) {
            error = kNoDisplay;
            return nullptr;
        }
        // Only the display the session has: probing another one only prints its own complaints.
        if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Made only once SDL's video is up, so each return below runs the destructor and shuts video
    // down exactly once.
    std::unique_ptr<Window> w(new Window());
    const char* driver = SDL_GetCurrentVideoDriver();
    // The names must match exactly: a request for "offscreen" that ended up on "dummy" is still
    // refused.
    if (headlessDriver(driver) && !(asked && std::strcmp(asked, driver) == 0)) {
        error = kNoDisplay;
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // This kind of fullscreen keeps the desktop's own video mode, so the window covers the desktop
    // whatever size was asked for.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("this display has no OpenGL 3.3 (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);  // a display that cannot wait for vsync just goes on
    glViewport(0, 0, options.width, options.height);
    return w;
}

#if defined(__EMSCRIPTEN__)
// The page's canvas, with a WebGL 2 context (OpenGL ES 3.0), as large as the page shows it; SDL follows the
// page's size from then on.
std::unique_ptr<Window> Window::openInPage(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot use the page's canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  std::max(1, options.width), std::max(1, options.height),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot use the page's canvas: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("this browser has no WebGL 2 (") + SDL_GetError() + ")";
        return nullptr;
    }
    return w;
}
#endif

// The context goes before the window it draws to, and the subsystem last. The null checks cover an
// opening that stopped halfway.
Window::~Window() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Either sign of being minimised is enough. On a high-density display the result exceeds the
// window's size: 1280x720 at scale 2 gives 2560x1440.
Vec2 Window::drawableSize() const {
    if (minimized_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return Vec2{0.f};
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(std::max(0, w)), static_cast<float>(std::max(0, h))};
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

// Call it before `swap`, after which the back buffer's contents are undefined. With no drawable
// area the result has zero size and no bytes.
Pixels Window::readPixels() const {
    const Vec2 size = drawableSize();
    Pixels p;
    p.width = static_cast<int>(size.x);
    p.height = static_cast<int>(size.y);
    if (p.width <= 0 || p.height <= 0) return p;
    const std::size_t row = static_cast<std::size_t>(p.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(p.height));
    // The copy below counts on rows without padding; an alignment of 8, say, would stretch a
    // 3-pixel row from 12 bytes to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    // OpenGL's first row is the bottom one, so rows are copied in reverse: with a height of 3, row
    // 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < p.height; ++y) {
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(p.height - 1 - y) * row, row);
    }
    // The window is opaque whatever blending left in the alpha channel.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

void Window::captureMouse(bool capture) {
    // Repeating the current state does nothing, so callers may ask as often as they like.
    if (capture == captured_) return;
    captured_ = capture;
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
}

std::string Window::renderer() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString may return null, and a std::string cannot be built from that, hence the "?".
    return std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?");
}

}  // namespace hunt::window
