/*
 * Computes the angle from total time, not by adding steps: speed 2 at 30 seconds gives 60.
 */
#include "view/skybox_rotation.h"

namespace hunt {

void SkyboxRotation::update() {
    Material* sky = engine().renderSettings().skybox.get();
    if (!sky) return;
    sky->setFloat("_Rotation", static_cast<float>(engine().time().time) * rotationSpeed);
}

}  // namespace hunt
