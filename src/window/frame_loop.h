#pragma once
// One frame of a front end as a callback: the desktop's loop calls it until it says to stop, and the
// browser calls it from each animation frame (requestAnimationFrame), since a page must hand control back to
// the browser between frames instead of looping. Both run the same frame.

#include <functional>

namespace hunt::window {

// Runs one frame; false once the session is over.
using FrameCallback = std::function<bool()>;

// The desktop: frame after frame until the callback says stop.
inline void runFrames(const FrameCallback& frame) {
    while (frame()) {
    }
}

#if defined(__EMSCRIPTEN__)
// The browser: one frame per animation frame, from now on. It does not return: the caller's stack stays as
// it is (the page keeps running its frames on it) and nothing after the call runs.
[[noreturn]] void runFramesInBrowser(FrameCallback frame);
#endif

}  // namespace hunt::window
