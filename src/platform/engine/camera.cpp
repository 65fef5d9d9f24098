/*
 * Looks through the tagged objects in the order the engine returns them, skipping disabled
 * cameras; null if none is left.
 */
#include "platform/engine/camera.h"

#include "platform/engine/engine.h"

namespace hunt {

Camera* Camera::main(const Engine& engine) {
    for (GameObject* o : engine.findGameObjectsWithTag(kMainCameraTag)) {
        for (Camera* c : o->getComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

}  // namespace hunt
