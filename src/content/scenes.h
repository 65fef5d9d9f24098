#pragma once
// Registers the game's four scenes by build index: the launch scene (splash and privacy), the main menu
// (menu, level select of both modes, settings, exit), and the two level scenes, each holding every level of
// its mode.

#include <string_view>
#include <vector>

#include "content/content_settings.h"

namespace hunt {
class Engine;
class UIButtonHandler;
}  // namespace hunt

namespace hunt::content {

struct LevelSpec;

// Every build of a scene takes `settings` as they are here. Also tells the store which keys are the game's
// own (isOwnStoreKey).
void registerScenes(Engine& engine, const ContentSettings& settings = {});

// The store keys the game itself keeps: progress ("TotalCash", "level" + N, "level2_" + N, "levelNo"), the
// privacy acceptance, the settings, the removed ads and the bonus counter. A store full of other keys keeps
// room for these.
bool isOwnStoreKey(std::string_view key);

void buildLaunchScene(Engine& engine, const ContentSettings& settings);
void buildMainMenuScene(Engine& engine, const ContentSettings& settings);
void buildMode1LevelScene(Engine& engine);
void buildMode2LevelScene(Engine& engine);
// A level scene of the given levels: the player's rig, the HUD and panels, and every level side by side;
// `nextLevel` is the win panel's next-level operation.
void buildLevelScene(Engine& engine, const std::vector<LevelSpec>& levels,
                     void (UIButtonHandler::*nextLevel)());

}  // namespace hunt::content
