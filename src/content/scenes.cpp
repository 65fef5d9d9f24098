/*
 * Binds each scene's build function to its index and decides which store keys belong to the game.
 * Registration first hands the key test to the store, then registers the scenes. The test looks
 * through a fixed list of names and falls back on a pattern for the numbered level flags.
 */
#include "content/scenes.h"

#include "ads/ads_controller.h"
#include "level/progress.h"
#include "menus/audio_manager.h"
#include "menus/graphic_settings_controller.h"
#include "menus/splash_script.h"
#include "menus/volume_settings.h"
#include "platform/engine.h"

namespace hunt::content {

namespace {

// "level" + N or "level2_" + N, N in decimal.
bool levelFlag(std::string_view key) {
    // The longer prefix must come first: "level2_5" tried against "level" would leave "2_5" and be
    // refused. "level12" fails the first prefix and passes the second with "12".
    for (std::string_view prefix : {std::string_view("level2_"), std::string_view("level")}) {
        if (key.substr(0, prefix.size()) != prefix) continue;
        const std::string_view n = key.substr(prefix.size());
        // A bare prefix is refused, and ten digits are enough for any non-negative 32-bit number.
        return !n.empty() && n.size() <= 10 && n.find_first_not_of("0123456789") == std::string_view::npos;
    }
    return false;
}

}  // namespace

bool isOwnStoreKey(std::string_view key) {
    static constexpr std::string_view kKeys[] = {
        progress::kTotalCash,
        progress::kLevelNo,
        SplashScript::kPrivacyKey,
        GraphicSettingsController::ShadowSettingKey,
        GraphicSettingsController::FirstLaunchKey,
        VolumeSettings::kMusicKey,
        VolumeSettings::kSFXKey,
        AudioManager::MusicVolumeKey,
        AdsController::kAdsRemovedKey,
        "VideoBonusCount",  // the bonus popup's counter (menu_scene.cpp)
    };
    for (std::string_view own : kKeys)
        if (key == own) return true;
    return levelFlag(key);
}

void registerScenes(Engine& engine, const ContentSettings& settings) {
    engine.prefs().setOwnKeys(isOwnStoreKey);
    // Captured by value, so the caller's settings need not outlive this call.
    engine.scenes().registerScene(scene::kLaunch, "Launch",
                                  [settings](Engine& e) { buildLaunchScene(e, settings); });
    engine.scenes().registerScene(scene::kMainMenu, "Main menu",
                                  [settings](Engine& e) { buildMainMenuScene(e, settings); });
    engine.scenes().registerScene(scene::kMode1Levels, "Mode 1 levels", buildMode1LevelScene);
    engine.scenes().registerScene(scene::kMode2Levels, "Mode 2 levels", buildMode2LevelScene);
}

}  // namespace hunt::content
