/*
 * Copies its fields into the engine's shared render settings, through one helper for the values
 * that are refreshed on every update.
 */
#include "view/skybox_controller.h"

namespace hunt {

void SkyboxController::start() {
    RenderSettings& render = engine().renderSettings();
    if (skyboxMaterial) {
        render.skybox = skyboxMaterial;
    } else {
        Log::warning("No skybox material assigned.");
    }
    render.fog = enableFog;
    applyFogAndAmbient();
}

void SkyboxController::update() {
    applyFogAndAmbient();
}

void SkyboxController::applyFogAndAmbient() {
    RenderSettings& render = engine().renderSettings();
    // With enableFog false, the colour and density already in the render settings stay untouched.
    if (enableFog) {
        render.fogColor = fogColor;
        render.fogDensity = fogDensity;
    }
    render.ambientLight = ambientLightColor;
    render.ambientIntensity = ambientIntensity;
}

}  // namespace hunt
