#include "window/quiet_alsa.h"

#include <dlfcn.h>

namespace hunt::window {

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsaErrors() {
#if defined(__EMSCRIPTEN__)
    return;  // a browser's sound is WebAudio: there is no ALSA to quieten, nor a dlopen to look for it
#endif
    // Looked up rather than linked: the build needs no ALSA headers, and a machine without ALSA runs the
    // window all the same. The library stays loaded, as SDL keeps it.
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&ignoreAlsaError);
        return set != nullptr;
    }();
    (void)done;
}

}  // namespace hunt::window
