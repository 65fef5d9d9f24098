#include "platform/engine/application.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "platform/engine/log.h"

namespace hunt {

namespace {

#if defined(__EMSCRIPTEN__)
// A page opens an outside address in a new tab, without giving that tab a handle back to the game's page;
// under node there is no browser to open it in.
EM_JS(int, openInNewTab, (const char* address), {
    if (typeof window == "undefined" || !window.open) return 0;
    window.open(UTF8ToString(address), "_blank", "noopener");
    return 1;
});
#endif

}  // namespace

bool Application::launchable(const std::string& address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    if (!web) return false;
    for (char c : address) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

void Application::OpenURL(const std::string& address) {
    Log::info("Open address: " + address);
    opened_.push_back(address);
    if (!launchUrls) return;
    if (!launchable(address)) {
        Log::warning("Not launching '" + address + "': only http and https addresses are opened.");
        return;
    }
#if defined(__EMSCRIPTEN__)
    if (!openInNewTab(address.c_str())) Log::warning("There is no browser here to open the address in.");
#else
    // The address is one argv element of the opener; no shell sees it.
    std::string program = opener;
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::warning("Could not start '" + opener + "' to open the address.");
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
#endif
}

}  // namespace hunt
