/*
 * Stores scene builders by index and records which scene to load, without building it.
 */
#include "platform/engine/scene_manager.h"

#include "platform/engine/log.h"

namespace hunt {

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    // A repeated index replaces the earlier entry.
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

void SceneManager::loadScene(int buildIndex) {
    if (!scenes_.contains(buildIndex)) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build settings");
        // An earlier valid request stays pending.
        return;
    }
    pending_ = buildIndex;
}

}  // namespace hunt
