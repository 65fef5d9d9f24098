#pragma once
// A camera: what the renderer would need of it (field of view, depth order, culling mask). The main camera
// is the first active, enabled camera on an object tagged "MainCamera".

#include <cstdint>

#include "platform/engine/component.h"

namespace hunt {

class Engine;

class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;                // cameras draw in increasing depth
    std::uint32_t cullingMask = ~0u;  // layers drawn

    // The main camera of the live scene, or null.
    static Camera* main(const Engine& engine);
};

}  // namespace hunt
