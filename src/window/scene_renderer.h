#pragma once
// Draws the live scene in 3D from its main camera: the level's sky (its tints, its sun and clouds turning
// with the sky material's rotation), every visible object as its figure with the level's ambient light, sun
// and fog, and, in first person, the weapon in hand through the weapon camera, over the world. Without a main
// camera (the splash, the menu) it draws a calm evening sky behind the UI.
//
// Visible means: an active object with an Appearance, or a solid (non-trigger) collider that nothing dressed,
// drawn in a plain fallback colour. The player's own body shows only in third person; what hangs under the
// main camera (the weapons) shows only through the weapon camera. A dead creature lies on its side.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "window/figures.h"
#include "window/meshes.h"

namespace hunt::window {

// A viewpoint of the window's own, away from the game's camera: where a replay stopped at --until is looked
// round from. Degrees; a positive yaw turns toward +x, a positive pitch looks up.
struct FreeView {
    Vec3 eye{0.f};
    float yaw = 0.f;
    float pitch = 0.f;
    Quat rotation() const { return euler(-pitch, yaw, 0.f); }
};

class SceneRenderer {
  public:
    static constexpr Color kFallbackColor{0.85f, 0.45f, 0.75f, 1.f};  // loud, so an undressed collider shows

    // Null, with the reason in `error`, when the shaders do not build.
    static std::unique_ptr<SceneRenderer> create(std::string& error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws into the current framebuffer's viewport of `pixels`; from `free` instead of the main camera when
    // given (the player's body shows then, the weapon in hand does not).
    void draw(Engine& engine, Vec2 pixels, const FreeView* free = nullptr);
    int partsDrawn() const { return partsDrawn_; }

  private:
    SceneRenderer() = default;
    struct Drawn {
        glm::mat4 model;   // the part's unit mesh to the world
        std::size_t part;  // into parts_
    };
    void collect(const Engine& engine, const Transform* camera, bool thirdPerson);
    void drawParts(const std::vector<Drawn>& parts, const glm::mat4& viewProj);
    void useWorld(const RenderSettings& settings, Vec3 eye, Vec3 sun, Color sunColor, bool fog);

    std::unique_ptr<MeshLibrary> meshes_;
    unsigned world_ = 0;
    unsigned sky_ = 0;
    unsigned skyArray_ = 0;
    unsigned noise_ = 0;
    std::vector<FigurePart> parts_;  // reused every frame
    std::vector<Drawn> opaque_;
    std::vector<Drawn> clear_;
    std::vector<Drawn> weapon_;
    int partsDrawn_ = 0;
};

}  // namespace hunt::window
