#include "platform/engine/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/log.h"

extern char** environ;

namespace hunt {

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
}

}  // namespace hunt
