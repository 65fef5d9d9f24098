#pragma once
// Registers the game's four scenes by build index: the launch scene (splash and privacy), the main menu
// (menu, level select of both modes, settings, exit), and the two level scenes, each holding every level of
// its mode.

#include <vector>

namespace hunt {
class Engine;
class UIButtonHandler;
}  // namespace hunt

namespace hunt::content {

struct LevelSpec;

void registerScenes(Engine& engine);

void buildLaunchScene(Engine& engine);
void buildMainMenuScene(Engine& engine);
void buildMode1LevelScene(Engine& engine);
void buildMode2LevelScene(Engine& engine);
// A level scene of the given levels: the player's rig, the HUD and panels, and every level side by side;
// `nextLevel` is the win panel's next-level operation.
void buildLevelScene(Engine& engine, const std::vector<LevelSpec>& levels,
                     void (UIButtonHandler::*nextLevel)());

}  // namespace hunt::content
