#include "level/progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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
    // Cash only ever grows: the sum is taken wide and held at the largest total the store's integer keeps,
    // so a rich player's next win neither wraps the total negative nor lowers it.
    const std::int64_t current = prefs.getInt(kTotalCash, 0);
    const std::int64_t sum = current + std::max(amount, 0);
    const int total = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    prefs.setInt(kTotalCash, total);
    return total;
}

int totalCash(const PrefsStore& prefs) {
    return prefs.getInt(kTotalCash, 0);
}

}  // namespace hunt::progress
