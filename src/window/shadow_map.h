#pragma once
// The sun's shadow map: the depth of what the sun sees round the player, drawn each frame the graphics step
// casts shadows, and read by the world shader through a comparing sampler.

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "window/meshes.h"
#include "window/part_instances.h"

namespace hunt::window {

class ShadowMap {
  public:
    static std::unique_ptr<ShadowMap> create(std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Draws the shadow pass of `parts` into a map of `size` texels a side, seen through `matrix` (world to
    // map coordinates, as shadowMatrix gives); leaves the framebuffer and viewport as it found them. `soft`:
    // the comparing fetch blends the four nearest tests, or takes the nearest one (a quarter of the work).
    void render(const PartInstances& parts, const MeshLibrary& meshes, const glm::mat4& matrix, int size,
                bool soft);
    unsigned texture() const { return depth_; }

  private:
    ShadowMap() = default;
    unsigned program_ = 0;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
    int size_ = 0;
    int filter_ = 0;
};

}  // namespace hunt::window
