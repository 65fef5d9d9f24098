/*
 * Draws one frame of the 3D scene in a fixed order: solid parts, sky, see-through zones, then the
 * held weapon. collect() first walks the engine's objects, gathers their parts in parts_ and sorts
 * them into three lists that refer to it by index. draw() then sets the camera and GL state for
 * each pass and sends the lists through useWorld() and drawParts(), in that order. The passes rely
 * on the depth buffer and write mask left by the one before, so they cannot be moved freely.
 * create() must succeed before anything is drawn, and a GL context must be current throughout.
 */
#include "window/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/kit.h"
#include "window/gl.h"

namespace hunt::window {

namespace {

// Carries its own #version line, while the fragment shaders get theirs from the header that
// create() puts in front. vLocal is taken before the model matrix, so a pattern based on it stays
// fixed to its part.
const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vLocal = aPos;
    gl_Position = uViewProj * w;
}
)";

// Smooth noise from a tiling texture: a fetch costs a software rasteriser far less than hashing per pixel.
const char* kNoise = R"(
uniform sampler2D uNoise;
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 16.0)).r; }
)";

// Pattern 1 draws stripes in the part's own space, stretched by uPatternScale; pattern 2 varies
// the brightness from 0.8 to 1.14 by world position, so it runs on across neighbouring parts. Back
// faces get their normal turned, which matters for the zones, drawn without culling. Sky light
// runs from 0.4 on a face looking down to 1 on one looking up. Fog falls off with the square of
// distance times density: density 0.01 at 100 units leaves about 37% of the lit colour.
const char* kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform int uPattern;
uniform vec3 uPatternScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 albedo = uColor.rgb;
    if (uPattern == 1) {
        vec3 m = vLocal * uPatternScale;
        if (fract(m.z * 3.2 + m.x * 0.8 + sin(m.y * 9.0) * 0.15) < 0.42) albedo = uPatternColor.rgb;
    } else if (uPattern == 2) {
        albedo *= 0.8 + 0.34 * noise(vWorld.xz * 0.3);
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uSunDir), 0.0);
    float skyLight = 0.7 + 0.3 * n.y;
    vec3 lit = albedo * (uAmbient * 0.62 * skyLight + uSunColor * diffuse * 0.62);
    if (uFog == 1) {
        float d = length(vWorld - uCamera) * uFogDensity;
        lit = mix(uFogColor, lit, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColor = vec4(lit, uColor.a);
}
)";

// One triangle over the whole screen on the far plane, so that it only fills what the world left empty; the
// view direction is interpolated from its corners (exact for a projective division), and the sky is worked
// out per pixel from it.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec4 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vDir = uInverseViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The 0.12 added to the height keeps the cloud plane's division finite at the horizon, where the
// clouds also fade out. The sun is a disc whose edge softens between about 2 and 3 degrees from
// its centre, plus a wide glow from the twelfth power of s. Haze is strongest at the horizon and
// gone once the view direction's height reaches 0.35 either way.
const char* kSkyFragment = R"(
in vec4 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform mat2 uCloudTurn;
uniform float uHaze;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir.xyz / vDir.w);
    float up = dir.y;
    vec3 color;
    if (up >= 0.0) {
        color = mix(uHorizon, uZenith, sqrt(up));
        // Clouds on a plane overhead, turned with the sky.
        vec2 p = (uCloudTurn * (dir.xz / (up + 0.12))) * 1.6;
        float c = smoothstep(0.52, 0.78, noise(p)) * smoothstep(0.0, 0.1, up);
        color = mix(color, mix(uHorizon, vec3(1.0), 0.55), c * 0.75);
        float s = max(dot(dir, uSunDir), 0.0);
        float s4 = s * s * s * s;
        color += uSunColor * (smoothstep(0.9986, 0.9994, s) * 1.2 + s4 * s4 * s4 * 0.18);
    } else {
        color = mix(mix(uHorizon, uGround, 0.55), uGround * 0.8, clamp(-up * 5.0, 0.0, 1.0));
    }
    color = mix(color, uFogColor, uHaze * (1.0 - smoothstep(0.0, 0.35, abs(up))));
    fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

struct Palette {
    Color zenith;
    Color horizon;
    Color ground;
    Color sun;
};
// Behind the splash and the menu, and for a sky material without tints.
constexpr Palette kEvening{
    {0.08f, 0.1f, 0.22f}, {0.55f, 0.36f, 0.3f}, {0.1f, 0.1f, 0.1f}, {1.f, 0.7f, 0.45f}};

// Value noise on a 16 x 16 lattice that wraps, two octaves, 256 texels a side.
std::vector<unsigned char> noiseTexels() {
    constexpr int kSize = 256;
    // A fixed seed gives the same texture on every run. It must not be zero, because these shifts
    // and xors would then return zero for ever.
    std::uint32_t state = 0x9E3779B9u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000u) / 10000.f;
    };
    // The first octave uses only the 16 x 16 corner of its table; the second uses all 32 x 32.
    float lattice[2][32][32];
    for (auto& octave : lattice)
        for (auto& row : octave)
            for (float& v : row)
                v = next();
    std::vector<unsigned char> out(kSize * kSize);
    // Takes x and y from 0 up to but not including 1 and blends the four lattice values around the
    // point.
    const auto sample = [&](int octave, int cells, float x, float y) {
        const float fx = x * static_cast<float>(cells);
        const float fy = y * static_cast<float>(cells);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        float tx = fx - static_cast<float>(ix);
        float ty = fy - static_cast<float>(iy);
        // Eases the blend so that its slope is zero at the lattice points; a linear blend would
        // show creases there.
        tx = tx * tx * (3.f - 2.f * tx);
        ty = ty * ty * (3.f - 2.f * ty);
        // The wrap makes the texture tile. Texel 248 in the first octave falls at 15.5, between
        // lattice columns 15 and 16, and 16 wraps to column 0, so the right edge leads into the
        // left.
        const auto at = [&](int i, int j) { return lattice[octave][j % cells][i % cells]; };
        const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return a + (b - a) * ty;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize;
            const float v = static_cast<float>(y) / kSize;
            // The weights add up to 1, so the sum keeps the range of the lattice values.
            const float n = 0.65f * sample(0, 16, u, v) + 0.35f * sample(1, 32, u, v);
            out[static_cast<std::size_t>(y * kSize + x)] =
                static_cast<unsigned char>(std::clamp(n, 0.f, 1.f) * 255.f);
        }
    }
    return out;
}

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The value goes to the program in use, and the argument only serves to look up the name, so
// glUseProgram() for the same program must come first. A name the program lacks gives location -1,
// which GL ignores. The same holds for setMat4().
void setVec3(GLuint program, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setMat4(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// Position and rotation only. An object's scale is not applied here, so the size of a part has to
// come from its own local matrix.
glm::mat4 poseOf(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

// The direction toward the sun: fixed in the sky, so it turns with it.
Vec3 sunDirection(float skyRotationDeg) {
    // The result has length 1, which the shaders rely on, as they do not normalise it. With no sky
    // rotation it is about (0.51, 0.62, 0.60).
    const float elevation = glm::radians(38.f);
    const float azimuth = glm::radians(40.f + skyRotationDeg);
    return {std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
            std::cos(elevation) * std::cos(azimuth)};
}

// The first enabled camera on an active object under `root` (the weapon camera under the main camera).
const Camera* cameraUnder(const GameObject& root) {
    // Searches depth first, finishing one child's subtree before the next child. The root's own
    // camera is not considered, and an inactive object hides everything beneath it.
    for (const Transform* child : root.transform().children()) {
        const GameObject& o = child->gameObject();
        if (!o.activeInHierarchy()) continue;
        for (const Camera* c : o.getComponents<Camera>()) {
            if (c->enabled()) return c;
        }
        if (const Camera* c = cameraUnder(o)) return c;
    }
    return nullptr;
}

}  // namespace

// Returns null when either program fails to build. The partly built renderer is then destroyed,
// and its destructor releases only what had been created.
std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    // GLSL wants #version ahead of everything else, so the version line and the shared noise
    // function go before each fragment source.
    const std::string header = std::string("#version 330 core\n") + kNoise;
    r->world_ = gl::program(kWorldVertex, (header + kWorldFragment).c_str(), error);
    if (!r->world_) return nullptr;
    r->sky_ = gl::program(kSkyVertex, (header + kSkyFragment).c_str(), error);
    if (!r->sky_) return nullptr;
    // Holds no attributes: the sky triangle is made from gl_VertexID alone, but a core profile
    // still needs a vertex array bound in order to draw.
    glGenVertexArrays(1, &r->skyArray_);
    r->meshes_ = std::make_unique<MeshLibrary>();
    const std::vector<unsigned char> texels = noiseTexels();
    // Repeat is needed because noise() is sampled far outside 0 to 1, and noiseTexels() is built
    // to tile.
    r->noise_ = gl::texture8(256, 256, texels.data(), GL_LINEAR_MIPMAP_LINEAR, GL_REPEAT);
    return r;
}

// The meshes go with their own pointer after this body, so the GL context must outlive the whole
// destructor.
SceneRenderer::~SceneRenderer() {
    if (world_) glDeleteProgram(world_);
    if (sky_) glDeleteProgram(sky_);
    if (skyArray_) glDeleteVertexArrays(1, &skyArray_);
    if (noise_) glDeleteTextures(1, &noise_);
}

// Rebuilds the lists from nothing for each frame. thirdPerson decides which of the two views of
// the player is collected: the body, or what hangs under the camera.
void SceneRenderer::collect(const Engine& engine, const Transform* camera, bool thirdPerson) {
    parts_.clear();
    opaque_.clear();
    clear_.clear();
    weapon_.clear();
    const PlayerVitals* vitals = engine.findObjectOfType<PlayerVitals>();
    const Transform* player = vitals ? &vitals->transform() : nullptr;
    for (GameObject* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Transform& t = o->transform();
        // Anything below the camera counts as held in the hand. In third person it is skipped; in
        // first person the rest of the player is skipped instead, so that the camera does not look
        // out from inside the body.
        const bool held = camera && t.isChildOf(*camera);
        if (held && thirdPerson) continue;
        if (!held && !thirdPerson && player && (&t == player || t.isChildOf(*player))) continue;
        const Collider* collider = o->getComponent<Collider>();
        // An object can add several parts; those from this index on are its own, and they share
        // the one pose worked out below.
        const std::size_t first = parts_.size();
        if (const Appearance* a = o->getComponent<Appearance>(); a && a->enabled()) {
            const CreatureHealth* health = o->getComponent<CreatureHealth>();
            figureParts(*a, collider, parts_, health && health->dead());
        } else if (collider && collider->enabled() && !collider->isTrigger && !drawnWhole(*o)) {
            colliderParts(*collider, kFallbackColor, parts_);
        }
        if (parts_.size() == first) continue;
        const glm::mat4 pose = poseOf(t);
        for (std::size_t i = first; i < parts_.size(); ++i) {
            // Stores an index rather than a pointer, because parts_ may move its storage as later
            // objects add to it.
            const Drawn d{pose * parts_[i].local, i};
            // Held parts are sorted out before alpha is looked at, so a see-through part of a
            // weapon is still drawn in the weapon pass, without blending.
            if (held)
                weapon_.push_back(d);
            else if (parts_[i].color.a < 1.f)
                clear_.push_back(d);
            else
                opaque_.push_back(d);
        }
    }
}

// Expects useWorld() to have made the world program current. Uniform locations are looked up once
// per call instead of once per part.
void SceneRenderer::drawParts(const std::vector<Drawn>& parts, const glm::mat4& viewProj) {
    setMat4(world_, "uViewProj", viewProj);
    const GLint model = glGetUniformLocation(world_, "uModel");
    const GLint normal = glGetUniformLocation(world_, "uNormalMatrix");
    const GLint color = glGetUniformLocation(world_, "uColor");
    const GLint patternColor = glGetUniformLocation(world_, "uPatternColor");
    const GLint pattern = glGetUniformLocation(world_, "uPattern");
    const GLint scale = glGetUniformLocation(world_, "uPatternScale");
    for (const Drawn& d : parts) {
        const FigurePart& p = parts_[d.part];
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
        // The inverse transpose keeps normals at right angles to surfaces under uneven scaling: a
        // part stretched to twice its width has the x of its normals halved. The shader restores
        // their length.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(normal, 1, GL_FALSE, glm::value_ptr(n));
        glUniform4f(color, p.color.r, p.color.g, p.color.b, p.color.a);
        glUniform4f(patternColor, p.patternColor.r, p.patternColor.g, p.patternColor.b, 1.f);
        glUniform1i(pattern, static_cast<int>(p.pattern));
        glUniform3f(scale, p.patternScale.x, p.patternScale.y, p.patternScale.z);
        meshes_->draw(p.mesh);
        ++partsDrawn_;
    }
}

// Sets what is the same for all the parts of a pass. The noise sampler reads texture unit 0, where
// draw() binds the texture. fog is passed separately because the weapon is drawn without it.
void SceneRenderer::useWorld(const RenderSettings& settings, Vec3 eye, Vec3 sun, Color sunColor, bool fog) {
    glUseProgram(world_);
    glUniform1i(glGetUniformLocation(world_, "uNoise"), 0);
    setVec3(world_, "uSunDir", sun);
    setVec3(world_, "uSunColor", rgb(sunColor));
    setVec3(world_, "uAmbient", rgb(settings.ambientLight) * settings.ambientIntensity);
    setVec3(world_, "uCamera", eye);
    glUniform1i(glGetUniformLocation(world_, "uFog"), fog ? 1 : 0);
    setVec3(world_, "uFogColor", rgb(settings.fogColor));
    glUniform1f(glGetUniformLocation(world_, "uFogDensity"), settings.fogDensity);
}

void SceneRenderer::draw(Engine& engine, Vec2 pixels, const FreeView* free) {
    partsDrawn_ = 0;
    // An empty target would give a meaningless aspect ratio; the part count has already been set
    // to 0 by then.
    if (pixels.x <= 0.f || pixels.y <= 0.f) return;
    const float aspect = pixels.x / pixels.y;
    const Camera* camera = Camera::main(engine);
    const RenderSettings& settings = engine.renderSettings();
    const Material* skyMaterial = settings.skybox.get();

    // The evening colours stand unless there is both a camera and a sky material, and they also
    // fill in for single tints the material lacks.
    Palette palette = kEvening;
    float rotation = 0.f;
    if (camera && skyMaterial) {
        palette = {skyMaterial->getColor("_SkyTint", kEvening.zenith),
                   skyMaterial->getColor("_HorizonColor", kEvening.horizon),
                   skyMaterial->getColor("_GroundColor", kEvening.ground),
                   skyMaterial->getColor("_SunColor", kEvening.sun)};
        rotation = skyMaterial->getFloat("_Rotation");
    }
    const Vec3 sun = sunDirection(rotation);
    const bool fog = camera && settings.fog;

    glm::mat4 view;
    glm::mat4 projection;
    Vec3 eye{0.f};
    if (camera) {
        const Transform& t = camera->transform();
        eye = t.position();
        // The view is the inverse of the camera's pose. The near plane below is kept at 0.01 or
        // more, since a perspective projection breaks down at zero.
        view = glm::inverse(poseOf(t));
        projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), aspect,
                                           std::max(0.01f, camera->nearClipPlane), camera->farClipPlane);
        const LookController* look = camera->gameObject().getComponentInParent<LookController>();
        // A free view collects as third person does, so the player's body shows and the weapon in
        // hand does not. Only eye and view are replaced afterwards; the field of view and clip
        // planes stay those of the main camera.
        collect(engine, &t, free || (look && look->thirdPerson));
        if (free) {
            eye = free->eye;
            view = glm::inverse(glm::translate(glm::mat4(1.f), eye) * glm::mat4_cast(free->rotation()));
        }
    } else {
        view = glm::inverse(glm::mat4_cast(euler(-12.f, 0.f, 0.f)));
        projection = glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 1000.f);
        // collect() does not run without a camera, so the lists are emptied here; otherwise the
        // parts of an earlier frame would be drawn.
        parts_.clear();
        opaque_.clear();
        clear_.clear();
        weapon_.clear();
    }
    const glm::mat4 viewProj = projection * view;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Depth writes must be on before the clear, because glClear obeys the mask. Colour is not
    // cleared: the sky fills whatever the solid world leaves.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);

    // 1. The solid world.
    glEnable(GL_CULL_FACE);
    // Culling depends on the winding that Builder settles, clockwise as seen from outside.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    useWorld(settings, eye, sun, palette.sun, fog);
    drawParts(opaque_, viewProj);
    glDisable(GL_CULL_FACE);

    // 2. The sky, on the far plane: it only shades the pixels the world left.
    glDepthFunc(GL_LEQUAL);
    // The sky lies at depth 1, exactly the cleared value, so GL_LESS would reject it and GL_LEQUAL
    // is needed. Writes stay off from here through the zones.
    glDepthMask(GL_FALSE);
    glUseProgram(sky_);
    glUniform1i(glGetUniformLocation(sky_, "uNoise"), 0);
    glm::mat4 viewRotation = view;
    // Removing the camera's position leaves pure directions, so the sky turns with the view but
    // does not shift as the player walks.
    viewRotation[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
    setMat4(sky_, "uInverseViewProj", glm::inverse(projection * viewRotation));
    setVec3(sky_, "uZenith", rgb(palette.zenith));
    setVec3(sky_, "uHorizon", rgb(palette.horizon));
    setVec3(sky_, "uGround", rgb(palette.ground));
    setVec3(sky_, "uSunColor", rgb(palette.sun));
    setVec3(sky_, "uSunDir", sun);
    const float turn = glm::radians(rotation);
    const glm::mat2 cloudTurn{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn)};
    glUniformMatrix2fv(glGetUniformLocation(sky_, "uCloudTurn"), 1, GL_FALSE, glm::value_ptr(cloudTurn));
    // Haze follows the fog density, as if the sky stood 120 units away: a density of 0.01 gives
    // about 0.70, and no fog gives 0.
    glUniform1f(glGetUniformLocation(sky_, "uHaze"),
                fog ? 1.f - std::exp(-settings.fogDensity * 120.f) : 0.f);
    setVec3(sky_, "uFogColor", rgb(settings.fogColor));
    glBindVertexArray(skyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);

    // 3. Marked zones, seen through: after the world and the sky, hiding nothing behind them.
    if (camera && !clear_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Needed again because the sky pass switched programs. The depth test is still on, so
        // solid parts in front hide a zone; the zones themselves are drawn in the order collected,
        // not sorted by distance.
        useWorld(settings, eye, sun, palette.sun, fog);
        drawParts(clear_, viewProj);
        glDisable(GL_BLEND);
    }
    // Turned on again outside the condition, with or without zones, because the weapon pass clears
    // and writes depth.
    glDepthMask(GL_TRUE);

    // 4. The weapon in hand, through the weapon camera: its own field of view, over everything.
    if (camera && !weapon_.empty()) {
        const Camera* weaponCamera = cameraUnder(camera->gameObject());
        // Without a weapon camera the main field of view is used, with a near plane of 0.01.
        const float fov = weaponCamera ? weaponCamera->fieldOfView : camera->fieldOfView;
        const float nearClip = weaponCamera ? weaponCamera->nearClipPlane : 0.01f;
        const glm::mat4 weaponProjection =
            glm::perspectiveLH_NO(glm::radians(fov), aspect, std::max(0.005f, nearClip), 10.f);
        // Clearing depth lets the weapon cover the whole world, so a wall close by cannot cut into
        // it, while its own parts still hide each other correctly.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        useWorld(settings, eye, sun, palette.sun, false);
        // The view is the same as for the world; only the projection differs, and it reaches no
        // further than 10 units.
        drawParts(weapon_, weaponProjection * view);
        glDisable(GL_CULL_FACE);
    }
    // Blending, culling and the depth test are all off on return; whatever draws next must turn on
    // what it needs.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace hunt::window
