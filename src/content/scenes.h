#pragma once
// Registers the game's four scenes by build index: the launch scene (splash and privacy), the main menu
// (menu, level select of both modes, settings, exit), and the two level scenes, each holding every level of
// its mode.

namespace hunt {
class Engine;
}

namespace hunt::content {

void registerScenes(Engine& engine);

void buildLaunchScene(Engine& engine);
void buildMainMenuScene(Engine& engine);
void buildMode1LevelScene(Engine& engine);
void buildMode2LevelScene(Engine& engine);

}  // namespace hunt::content
