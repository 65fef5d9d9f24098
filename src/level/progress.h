#pragma once
// The scene map and the progress rules that the level flow and the menus share.
//
// Scenes are addressed only by build index. Progress lives in the store under fixed keys: "TotalCash",
// "level" + N for mode 1 and "level2_" + N for mode 2 (N the zero-based level index in decimal), each flag
// only ever set to 1. The current level index itself is UIButtonHandler::levelIndex and is never stored.

#include <string>

namespace hunt {

class Engine;
class PrefsStore;

namespace scene {
inline constexpr int kLaunch = 0;
inline constexpr int kMainMenu = 1;
inline constexpr int kMode1Levels = 2;
inline constexpr int kMode2Levels = 3;
}  // namespace scene

namespace progress {
inline constexpr const char* kTotalCash = "TotalCash";
inline constexpr const char* kLevelNo = "levelNo";
inline constexpr int kWinReward = 500;

// "level" + N in the mode-1 level scene, "level2_" + N in the mode-2 one, empty in any other scene.
std::string levelFlagKey(int buildIndex, int levelIndex);
// Writes 1 under the current scene's flag for the current level index; writes nothing outside the level
// scenes.
void markCurrentLevelDone(Engine& engine);
// Adds to "TotalCash" (absent reads as 0) and returns the new total, which saturates at 2147483647 and is
// never lower than before. The store is not flushed.
int addCash(PrefsStore& prefs, int amount);
int totalCash(const PrefsStore& prefs);
}  // namespace progress

}  // namespace hunt
