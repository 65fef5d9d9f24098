#pragma once
// Registers the game's scenes by build index. Until the menus exist the launch scene goes straight to the
// mode-1 level scene at level index 0.

namespace hunt {
class Engine;
}

namespace hunt::content {

void registerScenes(Engine& engine);

void buildLaunchScene(Engine& engine);
void buildMode1LevelScene(Engine& engine);

}  // namespace hunt::content
