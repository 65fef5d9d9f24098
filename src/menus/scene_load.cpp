/*
 * Requests the main menu scene without any wait or condition.
 */
#include "menus/scene_load.h"

#include "level/progress.h"

namespace hunt {

void SceneLoad::start() {
    engine().scenes().loadScene(scene::kMainMenu);
}

}  // namespace hunt
