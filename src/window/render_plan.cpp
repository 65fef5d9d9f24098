#include "window/render_plan.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace hunt::window {

RenderQuality renderQualityFor(GraphicsStep step, bool shadowsOn) {
    RenderQuality q;
    q.step = step;
    q.shadows = shadowsOn;
    switch (step) {
        // A software rasteriser pays for every pixel, and a phone's GPU for every pixel of its large screen:
        // the upper steps draw the world at 720 and 810 lines at most and stretch it over a taller window
        // (the UI is drawn after, at the window's own pixels, and stays sharp); a 1080-line window then
        // costs the top step about what an 810-line one does, and the top step still draws the most pixels
        // of the two. At 900 lines the top step drew 1920x1080 at 26-30 fps on two threads, at 810 about a
        // seventh faster. The lowest step draws every pixel: lit per vertex, its pixels cost so little that
        // the stretch's one fetch a window pixel cost it about what drawing fewer saved.
        // A shadow map costs the texels its casters cover and a soft (four-test) fetch a pixel: 1024 texels
        // a side at both steps with shadows, soft only at the top.
        case GraphicsStep::Smooth:
            // Only reached with shadows on when something other than the settings turned them on.
            q.shadowMapSize = 1024;
            q.shadowRange = 50.f;
            q.skyFaceSize = 256;
            q.coarsePixels = 24.f;
            q.skipPixels = 0.75f;
            break;
        case GraphicsStep::High:
            q.shadowMapSize = 1024;
            q.shadowRange = 50.f;
            q.skyFaceSize = 384;
            q.skyPerPixel = true;
            q.coarsePixels = 12.f;
            q.skipPixels = 0.5f;
            q.worldLines = 720;
            break;
        case GraphicsStep::Ultra:
            q.shadowMapSize = 1024;
            q.shadowRange = 60.f;
            q.skyFaceSize = 512;
            q.skyPerPixel = true;
            q.coarsePixels = 6.f;
            q.skipPixels = 0.3f;
            q.softShadows = true;
            q.worldLines = 810;
            break;
    }
    return q;
}

RenderQuality renderQualityOf(Engine& engine) {
    // The settings treat anything but 1 or 2 as the lowest step; so does the picture.
    const int stored = engine.prefs().getInt(kGraphicsStepKey, 0);
    const GraphicsStep step = stored == 1   ? GraphicsStep::High
                              : stored == 2 ? GraphicsStep::Ultra
                                            : GraphicsStep::Smooth;
    return renderQualityFor(step, engine.quality().shadows != ShadowQuality::Disable);
}

glm::ivec2 worldPixels(Vec2 pixels, const RenderQuality& quality) {
    const glm::ivec2 window(std::max(1, static_cast<int>(std::lround(pixels.x))),
                            std::max(1, static_cast<int>(std::lround(pixels.y))));
    if (quality.worldLines <= 0 || window.y <= quality.worldLines) return window;
    const float scale = static_cast<float>(quality.worldLines) / static_cast<float>(window.y);
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(window.x) * scale))),
            quality.worldLines};
}

int shadingFor(const RenderQuality& quality, Appearance::Pattern pattern, bool coarse, bool inShadowMap) {
    int shading = 0;
    if (pattern == Appearance::Pattern::Stripes) shading |= kShadeStripes;
    if (coarse) return shading;
    if (pattern == Appearance::Pattern::Spots && quality.step != GraphicsStep::Smooth)
        shading |= kShadeMottle;
    if (quality.shadows && inShadowMap) shading |= kShadeShadowed;
    if (quality.step == GraphicsStep::Ultra) shading |= kShadeHighlight;
    return shading;
}

Sphere boundsOf(const glm::mat4& model) {
    // The farthest corner of the placed unit cube bounds whatever mesh lies inside it, sheared or not.
    const glm::vec3 a(model[0]);
    const glm::vec3 b(model[1]);
    const glm::vec3 c(model[2]);
    const float corner = std::max(
        {glm::length(a + b + c), glm::length(a + b - c), glm::length(a - b + c), glm::length(a - b - c)});
    return {glm::vec3(model[3]), 0.5f * corner};
}

Frustum::Frustum(const glm::mat4& m) {
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r3 = row(3);
    planes_ = {r3 + row(0), r3 - row(0), r3 + row(1), r3 - row(1), r3 + row(2), r3 - row(2)};
    for (glm::vec4& p : planes_) {
        const float n = glm::length(glm::vec3(p));
        if (n > 0.f) p /= n;
    }
}

bool Frustum::intersects(const Sphere& s) const {
    return std::all_of(planes_.begin(), planes_.end(), [&s](const glm::vec4& p) {
        return glm::dot(glm::vec3(p), s.centre) + p.w >= -s.radius;
    });
}

Detail detailFor(const Sphere& s, Vec3 eye, float pixelsPerRadian, const RenderQuality& quality) {
    const float distance = glm::length(s.centre - eye) - s.radius;
    if (distance <= 0.f) return Detail::Fine;
    const float pixels = s.radius / distance * pixelsPerRadian;
    if (pixels < quality.skipPixels) return Detail::Skip;
    if (pixels < quality.coarsePixels) return Detail::Coarse;
    return Detail::Fine;
}

glm::mat4 shadowMatrix(Vec3 sunDirection, Vec3 focus, float range, int mapSize) {
    const Vec3 forward = -glm::normalize(sunDirection);
    // The sun never stands straight overhead here, but keep a basis if it ever does.
    const Vec3 up = std::abs(forward.y) > 0.999f ? Vec3{0.f, 0.f, 1.f} : Vec3{0.f, 1.f, 0.f};
    const Vec3 right = glm::normalize(glm::cross(up, forward));
    const Vec3 top = glm::cross(forward, right);
    const float texel = range / static_cast<float>(std::max(1, mapSize));
    const float cx = std::floor(glm::dot(focus, right) / texel) * texel;
    const float cy = std::floor(glm::dot(focus, top) / texel) * texel;
    const float cz = glm::dot(focus, forward);
    const float depth = 2.f * range;  // casters as far above and below the focus as the square is wide
    glm::mat4 m(0.f);
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i] / range;
        m[i][1] = top[i] / range;
        m[i][2] = forward[i] / depth;
    }
    m[3][0] = 0.5f - cx / range;
    m[3][1] = 0.5f - cy / range;
    m[3][2] = 0.5f - cz / depth;
    m[3][3] = 1.f;
    return m;
}

glm::mat4 skyTurn(float degrees) {
    const float t = glm::radians(degrees);
    const float c = std::cos(t);
    const float s = std::sin(t);
    glm::mat4 m(1.f);
    m[0] = {c, 0.f, s, 0.f};
    m[2] = {-s, 0.f, c, 0.f};
    return m;
}

Vec3 sunDirection(float skyRotationDeg) {
    const float elevation = glm::radians(38.f);
    const float azimuth = glm::radians(40.f + skyRotationDeg);
    return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
            std::cos(elevation) * std::cos(azimuth)};
}

}  // namespace hunt::window
