#include "app/window_module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/cli.h"

namespace hunt::app {

namespace {

// Beside the program itself, wherever it was started from.
std::filesystem::path modulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()) / "hunt-window.so";
}

}  // namespace

WindowModuleFrontEnd::WindowModuleFrontEnd() = default;

WindowModuleFrontEnd::~WindowModuleFrontEnd() {
    window_.reset();
    // The module stays loaded: SDL's and the drivers' threads and exit handlers may still point into it.
}

std::optional<std::string> WindowModuleFrontEnd::open(const PlayOptions& options) {
    const std::filesystem::path path = modulePath();
    module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_) {
        const char* why = ::dlerror();
        return "cannot load the window (" + std::string(why ? why : path.string()) + ")";
    }
    using Make = PlayFrontEnd* (*)();
    const auto make = reinterpret_cast<Make>(::dlsym(module_, "hunt_make_window_front_end"));
    if (!make) return "cannot load the window: " + path.string() + " is not Hunt's window module";
    window_.reset(make());
    return window_->open(options);
}

int WindowModuleFrontEnd::play(PlaySession& session) {
    return window_ ? window_->play(session) : kExitFailedRun;
}

}  // namespace hunt::app
