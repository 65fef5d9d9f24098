#include "level/progress.h"

#include "level/ui_button_handler.h"
#include "platform/engine.h"

namespace hunt::progress {

std::string levelFlagKey(int buildIndex, int levelIndex) {
    if (buildIndex == scene::kMode1Levels) return "level" + std::to_string(levelIndex);
    if (buildIndex == scene::kMode2Levels) return "level2_" + std::to_string(levelIndex);
    return {};
}

void markCurrentLevelDone(Engine& engine) {
    const std::string key =
        levelFlagKey(engine.scenes().activeSceneBuildIndex(), UIButtonHandler::levelIndex);
    if (!key.empty()) engine.prefs().setInt(key, 1);
}

int addCash(PrefsStore& prefs, int amount) {
    const int total = prefs.getInt(kTotalCash, 0) + amount;
    prefs.setInt(kTotalCash, total);
    return total;
}

int totalCash(const PrefsStore& prefs) {
    return prefs.getInt(kTotalCash, 0);
}

}  // namespace hunt::progress
