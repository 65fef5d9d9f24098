#include "window/frame_loop.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <utility>

namespace hunt::window {

namespace {

FrameCallback& browserFrame() {
    static FrameCallback frame;
    return frame;
}

void browserTick() {
    if (!browserFrame()()) emscripten_cancel_main_loop();
}

}  // namespace

void runFramesInBrowser(FrameCallback frame) {
    browserFrame() = std::move(frame);
    // 0: the browser's own pace; 1: unwind to the browser now, keeping this stack for the frames.
    emscripten_set_main_loop(browserTick, 0, 1);
    __builtin_unreachable();
}

}  // namespace hunt::window
#endif
