#pragma once
// The addresses of the outside pages the menus open: the privacy policy (one link on the splash screen, one
// in the main menu), the store's app-details address and the developer's store page. They are settings
// (`hunt --privacy-url` and friends), which the content hands the menus as it builds them; the defaults point
// at the game's own site.

#include <string>

namespace hunt {

struct OutsidePages {
    std::string splashPrivacyPolicy = "https://huntgame.example/privacy";
    std::string menuPrivacyPolicy = "https://huntgame.example/privacy";
    std::string storeAppDetails = "https://store.example/apps/details";
    std::string developerPage = "https://store.example/apps/developer?id=Hunt+Games";

    // The store page of the application `identifier`: the app-details address with the identifier as the
    // value of its `id` query parameter (percent-encoded, so an odd identifier cannot add parameters).
    std::string storePage(const std::string& identifier) const;
};

}  // namespace hunt
