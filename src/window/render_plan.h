#pragma once
// What the scene renderer decides before it touches OpenGL: how much the graphics step asks of it, which
// parts are in view and how finely each is drawn, where the sun's shadow map looks from, and how the sky's
// lookup turns. Pure arithmetic, so it is tested without a screen.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/engine.h"

namespace hunt::window {

// The settings panel's three steps, as the game stores them under "ShadowSetting" (anything but 1 or 2 is
// the lowest step, as the settings read it).
enum class GraphicsStep { Smooth = 0, High = 1, Ultra = 2 };
inline constexpr const char* kGraphicsStepKey = "ShadowSetting";

// What a step costs. The lowest step is the phone-friendly one: the plainest lighting, coarse shapes early
// and no shadows; the top step lights with a sun highlight and finer shadows and keeps shapes fine farther.
struct RenderQuality {
    GraphicsStep step = GraphicsStep::Smooth;
    bool shadows = false;      // a shadow map from the level's sun
    int shadowMapSize = 0;     // texels a side
    bool softShadows = false;  // edges blended from four tests, or one test a pixel
    float shadowRange = 0.f;   // metres round the player that cast and receive shadows
    int skyFaceSize = 256;     // texels a side of each face of the sky's cube map
    bool skyPerPixel = false;  // the sky looked up per pixel (crisp clouds), or per vertex of a dome
    float coarsePixels =
        0.f;                 // a part smaller than this on screen (radius, pixels) is drawn coarse and plain
    float skipPixels = 0.f;  // ... and smaller than this not at all
    int worldLines = 0;  // the world is drawn at most this many pixels tall and stretched; 0: the window's
};

// The step the store holds and the engine's shadow setting: shadows are drawn when the engine's shadows are
// on, which the settings leave so only for a stored 1 or 2.
RenderQuality renderQualityOf(Engine& engine);
RenderQuality renderQualityFor(GraphicsStep step, bool shadowsOn);

// The pixels the world is drawn at in a window of `pixels`: the window's own, or fewer in the same shape
// when the step caps its height (never below one pixel).
glm::ivec2 worldPixels(Vec2 pixels, const RenderQuality& quality);

// What a part's pixels work out beyond the light every pixel gets: each combination the world draws with is
// a program of its own, since a software rasteriser (and many a phone's GPU) may work every branch of a
// program for every pixel. A bit that the step does not draw is never set, so a step has few programs.
enum Shading : int {
    kShadeStripes = 1,    // the stripes' pattern
    kShadeMottle = 2,     // the ground's mottle, above the lowest step
    kShadeShadowed = 4,   // the shadow map's tests, with shadows on and the part where the map reaches
    kShadeHighlight = 8,  // the sun's highlight, at the top step
    kShadingCount = 16,
};
// The shading of a part with `pattern`, drawn coarse (plain, unshadowed) or not, where the shadow map does
// or does not reach it.
int shadingFor(const RenderQuality& quality, Appearance::Pattern pattern, bool coarse, bool inShadowMap);

// A bounding sphere in the world.
struct Sphere {
    Vec3 centre{0.f};
    float radius = 0.f;
};
// The sphere round a unit mesh (centred on the origin, inside the unit cube, as every mesh the renderer draws
// is) placed by `model`.
Sphere boundsOf(const glm::mat4& model);

// The six planes of a view-projection's frustum, each facing inward.
class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProj);
    bool intersects(const Sphere& s) const;

  private:
    std::array<glm::vec4, 6> planes_{};
};

enum class Detail { Fine, Coarse, Skip };
// How finely a part with bounds `s` is drawn from `eye`, where `pixelsPerRadian` is the screen's height in
// pixels over the vertical field of view.
Detail detailFor(const Sphere& s, Vec3 eye, float pixelsPerRadian, const RenderQuality& quality);

// The sun's view of the ground round `focus`: world to shadow-map texture coordinates and depth (0 to 1),
// fitted to a square of `range` metres a side and moved in whole texels so that the shadows' edges hold
// still as the player walks.
glm::mat4 shadowMatrix(Vec3 sunDirection, Vec3 focus, float range, int mapSize);

// The turn of the sky's lookup for a sky material rotated by `degrees`: a direction in the world times this
// is where to look in the sky baked unrotated.
glm::mat4 skyTurn(float degrees);
// The direction toward the sun in a sky rotated by `degrees`: fixed in the sky, so it turns with it.
Vec3 sunDirection(float skyRotationDeg);

}  // namespace hunt::window
