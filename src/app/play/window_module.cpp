// The window as a module of its own (hunt-window.so), loaded by `hunt play` alone, so that the headless
// `hunt demo` and `hunt run` start on a machine without SDL or OpenGL. The module takes everything else of
// the game from the hunt program that loads it.
#include "app/play/window_front_end.h"

extern "C" hunt::app::PlayFrontEnd* hunt_make_window_front_end() {
    return new hunt::app::WindowFrontEnd();
}
