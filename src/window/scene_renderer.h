#pragma once
// Draws the live scene in 3D from its main camera: the level's sky (its tints, its sun and clouds turning
// with the sky material's rotation), every visible object as its figure with the level's ambient light, sun
// and fog, and, in first person, the weapon in hand through the weapon camera, over the world. Without a main
// camera (the splash, the menu) it draws a calm evening sky behind the UI.
//
// A frame shades as few pixels as it can: the solid parts first, nearest first and the ground last, so that
// the depth test rejects what they hide before it is shaded; then the sky, looked up from a cube map baked
// once per level, only where nothing stands; parts out of view are not drawn, parts small on screen are drawn
// coarse and plain, and every part's state reaches the GPU in one upload. The graphics step sets how fine
// the light is and how far shapes stay fine; with shadows on, a shadow map from the sun darkens what stands
// in the shade.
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
#include "window/part_instances.h"
#include "window/relief_mesh.h"
#include "window/render_plan.h"
#include "window/scaled_target.h"
#include "window/shadow_map.h"
#include "window/sky_cube.h"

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
    // given (the player's body shows then, the weapon in hand does not). The graphics step and the shadow
    // setting are read from the engine each frame (the store's step, the engine's shadow quality).
    void draw(Engine& engine, Vec2 pixels, const FreeView* free = nullptr);

    // What the last frame drew, for the developer overlay.
    struct Stats {
        int partsDrawn = 0;     // solid, seen-through and in hand
        int partsCulled = 0;    // out of view, or too small to see
        int partsCoarse = 0;    // drawn with fewer facets and plain
        int shadowCasters = 0;  // drawn into the shadow map (0 without shadows)
        int skyBakes = 0;       // the sky's cube map worked out anew, since the renderer was made
        GraphicsStep step = GraphicsStep::Smooth;
        glm::ivec2 world{0};  // the pixels the world was drawn at
        // The shading work of a frame drawn after countNextFrame(), where the driver counts it (-1 where it
        // does not): fragments shaded in every pass (the shadow map's, the world's, the sky's, the stretch
        // over the window), and the texels those fragments may read at most (a bilinear or four-test fetch
        // reads four, a single test one).
        long long fragments = -1;
        long long texels = -1;
    };
    // Counts the next frame's shading work into its stats (with the GPU's pipeline statistics, which waits
    // for the frame to finish: for tests and measurements, not play).
    void countNextFrame() { countNext_ = true; }
    const Stats& stats() const { return stats_; }
    int partsDrawn() const { return stats_.partsDrawn; }

  private:
    SceneRenderer() = default;
    struct View {
        glm::mat4 viewProj{1.f};
        Vec3 eye{0.f};
        float pixelsPerRadian = 1.f;
        glm::mat4 shadow{1.f};
        float shadowRange = 0.f;
    };
    void collect(Engine& engine, const Transform* camera, bool thirdPerson, const View& view,
                 const RenderQuality& quality);
    // The world program for the step and a part's shading (Shading's bits), built the first time it is
    // asked for (0, with the reason in `error`, if it does not build). `oneSided` lets the lowest step light
    // per vertex, which cannot turn a face's light round for its back: the passes that cull back faces, for
    // parts without shadows (which it does not draw).
    unsigned worldProgram(GraphicsStep step, int shading, bool oneSided, std::string& error);
    void useWorld(unsigned program, const RenderSettings& settings, const View& view, Vec3 sun,
                  const SkyLook& sky, bool fog, const RenderQuality& quality);

    std::unique_ptr<MeshLibrary> meshes_;
    Mesh slab_ = Mesh::Cube;  // a huge box's mesh: the cube cut finer
    ReliefMeshes relief_;     // the ground's relief, a mesh for each height field
    std::unique_ptr<SkyCube> sky_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<PartInstances> instances_;
    class WorkCounter;
    unsigned programs_[3][2][kShadingCount] = {};  // by step, lit per vertex or not, and shading
    bool countNext_ = false;
    std::unique_ptr<WorkCounter> counter_;  // made the first time a frame is counted
    std::unique_ptr<ScaledTarget> target_;
    unsigned noise_ = 0;
    unsigned mottle_ = 0;            // made the first time the top step draws
    std::vector<FigurePart> parts_;  // reused every frame
    Stats stats_;
};

}  // namespace hunt::window
