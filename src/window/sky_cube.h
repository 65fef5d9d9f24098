#pragma once
// The sky as a cube map: its gradient, clouds, sun and haze are worked out once for a level's sky (again only
// when its tints, its fog or the graphics step's resolution change) into six faces, and each frame looks the
// sky up with one fetch a pixel. The sky material's rotation turns the lookup, not the faces.

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/engine.h"

namespace hunt::window {

struct SkyLook {
    Color zenith;
    Color horizon;
    Color ground;
    Color sun;
    float haze = 0.f;  // how much of the fog colour lies along the horizon, 0 to 1
    Color fogColor;
    int faceSize = 256;
    friend bool operator==(const SkyLook&, const SkyLook&) = default;
};

class SkyCube {
  public:
    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SkyCube> create(const std::string& noiseSource, std::string& error);
    ~SkyCube();
    SkyCube(const SkyCube&) = delete;
    SkyCube& operator=(const SkyCube&) = delete;

    // Bakes the faces if `look` is not what they hold. Needs the noise texture bound to unit 0; leaves the
    // framebuffer and viewport as it found them.
    void prepare(const SkyLook& look);
    // Fills what the depth buffer left at the far plane, seen through `projection` and the rotation part of
    // `view`, with the sky turned by `rotationDeg`: looked up per pixel, or (cheaper, softer) per vertex of a
    // dome.
    void draw(const glm::mat4& projection, const glm::mat4& view, float rotationDeg, bool perPixel) const;
    int bakes() const { return bakes_; }

  private:
    SkyCube() = default;
    unsigned bake_ = 0;
    unsigned lookup_ = 0;
    unsigned dome_ = 0;
    unsigned domeArray_ = 0;
    unsigned domeVertices_ = 0;
    unsigned domeElements_ = 0;
    int domeIndices_ = 0;
    unsigned array_ = 0;
    unsigned cube_ = 0;
    unsigned framebuffer_ = 0;
    bool baked_ = false;
    SkyLook look_;
    int bakes_ = 0;
};

}  // namespace hunt::window
