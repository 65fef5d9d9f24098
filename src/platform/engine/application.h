#pragma once
// The application as the game sees it: its identifier, opening an outside address, quitting.
//
// Opening an address never goes through a shell. Headless, an opened address is logged ("Open address: "
// + address) and recorded, and launched only when launching is switched on (`hunt --open-urls`): then the
// system's opener runs with the address as its one argument. Only http and https addresses are launched,
// and never one that could read as an option, because the address comes from settings.

#include <functional>
#include <string>
#include <vector>

namespace hunt {

class Application {
  public:
    std::string identifier = "com.huntgame.hunt";
    bool launchUrls = false;
    std::string opener = "xdg-open";  // run by path lookup, with no shell

    void OpenURL(const std::string& address);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Whether an address may be handed to the system's opener.
    static bool launchable(const std::string& address);

    // Set by the engine: the orderly exit.
    std::function<void()> onQuit;
    void Quit() {
        if (onQuit) onQuit();
    }

  private:
    std::vector<std::string> opened_;
};

}  // namespace hunt
