#include "content/scenes.h"

#include "level/progress.h"
#include "platform/engine.h"

namespace hunt::content {

void registerScenes(Engine& engine) {
    engine.scenes().registerScene(scene::kLaunch, "Launch", buildLaunchScene);
    engine.scenes().registerScene(scene::kMainMenu, "Main menu", buildMainMenuScene);
    engine.scenes().registerScene(scene::kMode1Levels, "Mode 1 levels", buildMode1LevelScene);
    engine.scenes().registerScene(scene::kMode2Levels, "Mode 2 levels", buildMode2LevelScene);
}

}  // namespace hunt::content
