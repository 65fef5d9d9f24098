#pragma once
// Where the world is drawn when a graphics step draws it at fewer pixels than the window has: an offscreen
// colour and depth target of the step's size, stretched with a linear filter over the window's framebuffer
// afterwards. The UI is drawn after it, straight into the window, so text and buttons stay sharp.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace hunt::window {

class ScaledTarget {
  public:
    // Null, with the reason in `error`, when the upscaling program does not build.
    static std::unique_ptr<ScaledTarget> create(std::string& error);
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds a target of `size` pixels (made or remade as needed) and its viewport, remembering the
    // framebuffer and viewport that were bound.
    void begin(glm::ivec2 size);
    // Stretches what was drawn over the remembered framebuffer's viewport and binds it again.
    void present();

  private:
    ScaledTarget() = default;
    unsigned program_ = 0;
    unsigned array_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0};
    int outer_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
};

}  // namespace hunt::window
