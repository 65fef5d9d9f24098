/*
 * Draws one frame of the world: it reads the engine's objects, cameras and render settings, sorts
 * the parts into instanced passes and issues them to OpenGL. draw() settles the quality, the sky's
 * colours and the view first, because collect() culls and sizes the parts by them. The passes then
 * run in a fixed order, with worldProgram() building each shader when it is first wanted and
 * useWorld() filling in its uniforms. Texture units tie these together: 0 holds the noise, 2 the
 * shadow map and 3 the mottle, both where draw() binds them and where useWorld() names them.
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

// The world's shaders, a program for each graphics step and shading (STEP, and STRIPES, MOTTLE, SHADOWS and
// HIGHLIGHT for the shading's bits, are defined before them): each carries only the work its parts ask for.
const char* kWorldVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aPattern;
layout(location = 11) in vec4 aPatternScale;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out vec4 vPattern;
flat out vec4 vPatternScale;
#ifdef SHADOWS
uniform mat4 uShadow;
out vec3 vShadow;
#endif
#if STEP == 0
// The lowest step fogs per vertex (the ground is cut fine enough for it).
uniform vec3 uCamera;
uniform int uFog;
uniform float uFogDensity;
out float vFog;
#endif
#ifdef PER_VERTEX
// ... and, without shadows, lights per vertex too: its pixels then only blend their corners' colours and
// pick a stripe (the levels at 1920x1080 on two software-rendering threads went from 60-67 to 90-104 fps).
// Its parts are flat-faced or finely cut, and its light has no highlight, so the picture barely moves.
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
out vec3 vLit;
out vec3 vLitPattern;
out float vStripe;
#endif
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = aNormalMatrix * aNormal;
    vLocal = aPos;
    vColor = aColor;
    vPattern = aPattern;
    vPatternScale = aPatternScale;
#ifdef SHADOWS
    vShadow = (uShadow * w).xyz;
#endif
#if STEP == 0
    float d = length(w.xyz - uCamera) * uFogDensity;
    vFog = uFog == 1 ? clamp(exp(-d * d), 0.0, 1.0) : 1.0;
#endif
#ifdef PER_VERTEX
    vec3 n = normalize(vNormal);
    vec3 light = (uAmbient * (0.7 + 0.3 * n.y) + uSunColor * max(dot(n, uSunDir), 0.0)) * 0.62;
    vLit = mix(uFogColor, aColor.rgb * light, vFog);
    // The stripes' phase, blended between the corners as the pixels' colours are: stripes one pixel picks.
    bool striped = aPattern.w > 0.5 && aPattern.w < 1.5;
    vec3 m = aPos * aPatternScale.xyz;
    vLitPattern = striped ? mix(uFogColor, aPattern.rgb * light, vFog) : vLit;
    vStripe = striped ? m.z * 3.2 + m.x * 0.8 + sin(m.y * 9.0) * 0.15 : 0.5;
#endif
    gl_Position = uViewProj * w;
}
)";

// Smooth noise from a tiling texture: a fetch costs a software rasteriser far less than hashing per pixel.
const char* kNoise = R"(
uniform sampler2D uNoise;
float noise(vec2 p) { return texture(uNoise, p * (1.0 / 16.0)).r; }
)";

// The top step's ground mottle: both of its octaves baked into one texture, so one fetch a pixel.
const char* kMottle = R"(
uniform sampler2D uMottle;
float mottle(vec2 p) { return 0.7 + 0.6 * texture(uMottle, p * (0.3 / 16.0)).r; }
)";

// With PER_VERTEX a pixel only picks between two finished colours; otherwise it works out albedo,
// light and fog in that order. Back faces turn their normal round, so a part drawn without culling
// is lit on both sides. The highlight is a 16th power made by squaring: 0.9 becomes about 0.19.
// Fog keeps exp(-(distance * density)^2) of the colour: at 100 m and a density of 0.01, about
// 0.37.
const char* kWorldFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec4 vPattern;
flat in vec4 vPatternScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uHemiSky;
uniform vec3 uHemiGround;
uniform vec3 uCamera;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
#if STEP == 0
in float vFog;
#endif
#ifdef PER_VERTEX
in vec3 vLit;
in vec3 vLitPattern;
in float vStripe;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
// The share of the sun that reaches this point: 1 outside the map.
float sunlight() {
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0)
        return 1.0;
    // One comparing fetch: at the top step its linear filter blends the four nearest tests, edges a texel
    // soft.
    return texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0004));
}
#endif
void main() {
#ifdef PER_VERTEX
    fragColor = vec4(fract(vStripe) < 0.42 ? vLitPattern : vLit, vColor.a);
#else
    vec3 albedo = vColor.rgb;
#ifdef STRIPES
    vec3 m = vLocal * vPatternScale.xyz;
    if (fract(m.z * 3.2 + m.x * 0.8 + sin(m.y * 9.0) * 0.15) < 0.42) albedo = vPattern.rgb;
#endif
#ifdef MOTTLE
    // The ground's mottle: a texture fetch for each of the most pixels on screen, which the lowest step
    // leaves out; the top step's has a finer octave in the same fetch.
#if STEP == 1
    albedo *= 0.8 + 0.34 * noise(vWorld.xz * 0.3);
#elif STEP == 2
    albedo *= mottle(vWorld.xz);
#endif
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uSunDir), 0.0);
#ifdef SHADOWS
    if (diffuse > 0.0) diffuse *= sunlight();
#endif
#if STEP == 0
    vec3 ambient = uAmbient * (0.7 + 0.3 * n.y);
#else
    // Light from the whole sky above and the ground below, in their colours.
    vec3 ambient = uAmbient * mix(uHemiGround, uHemiSky, 0.5 + 0.5 * n.y);
#endif
    vec3 lit = albedo * (ambient * 0.62 + uSunColor * diffuse * 0.62);
#ifdef HIGHLIGHT
    if (diffuse > 0.0) {
        vec3 h = normalize(normalize(uCamera - vWorld) + uSunDir);
        float sp = max(dot(n, h), 0.0);
        sp *= sp;
        sp *= sp;
        sp *= sp;
        lit += uSunColor * (sp * sp * 0.22 * min(diffuse * 4.0, 1.0));
    }
#endif
#if STEP == 0
    lit = mix(uFogColor, lit, vFog);
#else
    if (uFog == 1) {
        float d = length(vWorld - uCamera) * uFogDensity;
        lit = mix(uFogColor, lit, clamp(exp(-d * d), 0.0, 1.0));
    }
#endif
    fragColor = vec4(lit, vColor.a);
#endif
}
)";

// Besides painting the sky, these colours light the parts: the sun's is the colour of the direct
// light, and the zenith and the ground tint the ambient light from above and below.
struct Palette {
    Color zenith;
    Color horizon;
    Color ground;
    Color sun;
};
// Behind the splash and the menu, and for a sky material without tints.
constexpr Palette kEvening{
    {0.08f, 0.1f, 0.22f}, {0.55f, 0.36f, 0.3f}, {0.1f, 0.1f, 0.1f}, {1.f, 0.7f, 0.45f}};

// Value noise on a 16 x 16 lattice that wraps, two octaves, over the unit square: the texture `noise()`
// reads is 256 texels of it a side.
class ValueNoise {
  public:
    // A xorshift from a fixed seed, so each instance has the same lattice. The noise and the
    // mottle textures therefore share their broad patches, and the ground's large shapes stay
    // where they are between the two upper steps. The seed must not be 0, from which a xorshift
    // never moves.
    ValueNoise() {
        std::uint32_t state = 0x9E3779B9u;
        const auto next = [&state] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(state % 10000u) / 10000.f;
        };
        for (auto& octave : lattice_)
            for (auto& row : octave)
                for (float& v : row)
                    v = next();
    }
    // At (u, v) in [0, 1).
    float operator()(float u, float v) const {
        // The weights add up to 1 and the lattice lies in [0, 1), so the sum does too.
        return 0.65f * sample(0, 16, u, v) + 0.35f * sample(1, 32, u, v);
    }

  private:
    // Blends the four lattice values round the point. `cells` may be at most 32, the lattice's
    // side, and the coordinates must not be negative, since the casts round toward zero and the
    // remainders index the array.
    float sample(int octave, int cells, float x, float y) const {
        const float fx = x * static_cast<float>(cells);
        const float fy = y * static_cast<float>(cells);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        float tx = fx - static_cast<float>(ix);
        float ty = fy - static_cast<float>(iy);
        // Smoothstep: the slope is zero at each lattice point, so neighbouring cells meet without
        // a visible crease.
        tx = tx * tx * (3.f - 2.f * tx);
        ty = ty * ty * (3.f - 2.f * ty);
        // The remainder makes the tile wrap: with 16 cells, x = 0.99 falls in cell 15, whose
        // right-hand neighbour is 16 % 16 = 0. That is what lets the textures repeat without a
        // seam.
        const auto at = [&](int i, int j) { return lattice_[octave][j % cells][i % cells]; };
        const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        return a + (b - a) * ty;
    }
    // The first octave reads only the 16 x 16 corner of its layer; the second reads all of its 32
    // x 32.
    float lattice_[2][32][32];
};

std::vector<unsigned char> noiseTexels() {
    constexpr int kSize = 256;
    const ValueNoise noise;
    std::vector<unsigned char> out(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Dividing by the size rather than by the size less one keeps the last texel below 1
            // and makes it the neighbour of texel 0 when the texture repeats.
            const float n = noise(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize);
            out[static_cast<std::size_t>(y * kSize + x)] =
                static_cast<unsigned char>(std::clamp(n, 0.f, 1.f) * 255.f);
        }
    }
    return out;
}

// The top step's mottle, as the two lower octaves of one tile: (0.8 + 0.34 n(p)) (0.9 + 0.2 n(8 p)), from
// 0.7 to 1.3 stored from 0 to 1. The finer octave repeats 8 times a tile (2.4 times the coarser's
// frequency in metres, where two fetches used to read it at 2.3), 1024 texels a side keeping 8 texels a
// cell of its lattice.
std::vector<unsigned char> mottleTexels() {
    constexpr int kSize = 1024;
    const ValueNoise noise;
    std::vector<unsigned char> out(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize;
            const float v = static_cast<float>(y) / kSize;
            // The noise takes coordinates below 1, so the repeats are folded back by hand: u = 0.3
            // becomes 2.4 and then 0.4.
            const float fine = noise(std::fmod(u * 8.f, 1.f), std::fmod(v * 8.f, 1.f));
            // Runs from 0.8 * 0.9 = 0.72 up to about 1.14 * 1.1 = 1.25, inside the 0.7 to 1.3 that
            // is stored, so the clamp below cuts nothing off. The shader's mottle() undoes this
            // packing with 0.7 + 0.6 * t: a change to the range has to be made in both.
            const float m = (0.8f + 0.34f * noise(u, v)) * (0.9f + 0.2f * fine);
            out[static_cast<std::size_t>(y * kSize + x)] =
                static_cast<unsigned char>(std::clamp((m - 0.7f) / 0.6f, 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return out;
}

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The program must be the one in use. A uniform the program lacks has location -1, which OpenGL
// ignores, so callers may set a uniform without asking which defines the program was built with.
void setVec3(GLuint program, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
void setMat4(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// A tint of `c` at full brightness, `amount` of the way from white: the colour of light from that part of
// the sky without its brightness.
Vec3 tint(Color c, float amount) {
    // The floor keeps a black colour from dividing by zero. For the evening zenith (0.08, 0.1,
    // 0.22) the brightest channel scales it to about (0.36, 0.45, 1), and an amount of 0.35 gives
    // about (0.78, 0.81, 1).
    const float top = std::max({c.r, c.g, c.b, 1e-3f});
    return glm::mix(Vec3{1.f}, rgb(c) / top, amount);
}

// A part this wide (its bounding radius, metres) is the ground or as large: drawn after everything it may
// lie under, and casting no shadow.
constexpr float kHugeRadius = 30.f;

// Position and rotation only: the transform's scale is not read, and a part's size comes from its
// own local matrix. The inverse of a camera's pose serves as its view matrix.
glm::mat4 poseOf(const Transform& t) {
    return glm::translate(glm::mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
}

// The first enabled camera on an active object under `root` (the weapon camera under the main camera).
const Camera* cameraUnder(const GameObject& root) {
    // Depth first: a child's own cameras come before those below it, and those before the next
    // sibling's. The root's cameras are not looked at, so the main camera is never returned as its
    // own weapon camera. An inactive child hides its whole subtree.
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

// Fragments each pass shades, from the driver's pipeline statistics (desktop OpenGL 4.6 or
// ARB_pipeline_statistics_query; WebGL has neither), weighted by the texels its program reads per fragment.
class SceneRenderer::WorkCounter {
  public:
    // Needs a current context. In a browser build available_ stays false and nothing is counted.
    WorkCounter() {
#if !defined(__EMSCRIPTEN__)
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        available_ = major > 4 || (major == 4 && minor >= 6);
        // Runs only when the version alone does not settle it, and stops at the first match.
        for (GLint i = 0; i < count && !available_; ++i) {
            const auto* name =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            available_ = name && std::string(name) == "GL_ARB_pipeline_statistics_query";
        }
#endif
    }
    ~WorkCounter() {
        // Queries still here were begun but never read by finish(), which empties the list.
        for (const Pass& p : passes_)
            glDeleteQueries(1, &p.query);
    }
    bool available() const {
        return available_;
    }
    // Makes a query for each pass. OpenGL allows one active query per target, so a begin() must be
    // closed by end() before the next one.
    void begin(int texelsPerFragment) {
#if !defined(__EMSCRIPTEN__)
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS, query);
        passes_.push_back({query, texelsPerFragment});
#else
        (void)texelsPerFragment;
#endif
    }
    void end() {
#if !defined(__EMSCRIPTEN__)
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS);
#endif
    }
    // Waits for the results.
    void finish(Stats& stats) {
        // Overwrites both totals rather than adding to an earlier frame's.
        stats.fragments = 0;
        stats.texels = 0;
        for (const Pass& p : passes_) {
            GLuint fragments = 0;
            glGetQueryObjectuiv(p.query, GL_QUERY_RESULT, &fragments);
            stats.fragments += fragments;
            // Widened before multiplying, so that a large pass read at several texels a fragment
            // does not wrap at 32 bits.
            stats.texels += static_cast<long long>(fragments) * p.texelsPerFragment;
            glDeleteQueries(1, &p.query);
        }
        passes_.clear();
    }

  private:
    struct Pass {
        GLuint query;
        int texelsPerFragment;
    };
    bool available_ = false;
    std::vector<Pass> passes_;
};

// Null, with the reason in `error`, as soon as a shader that cannot be done without fails to
// build; the parts already made are released with `r`.
std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
    std::unique_ptr<SceneRenderer> r(new SceneRenderer());
    r->sky_ = SkyCube::create(kNoise, error);
    if (!r->sky_) return nullptr;
    r->shadowMap_ = ShadowMap::create(error);
    if (!r->shadowMap_) return nullptr;
    // The lowest step's plain programs are built now, so that a shader fault shows at the start; the others
    // fall back on them.
    for (const bool oneSided : {false, true})
        if (!r->worldProgram(GraphicsStep::Smooth, 0, oneSided, error)) return nullptr;
    r->meshes_ = std::make_unique<MeshLibrary>();
    // Stands in for the plain cube when a part is huge. The lowest step works out fog and light at
    // the vertices, and across a face of only two triangles they would be blended from corners a
    // whole level apart.
    r->slab_ = r->meshes_->add(tiledSlabTriangles(16));
    r->instances_ = std::make_unique<PartInstances>();
    const std::vector<unsigned char> texels = noiseTexels();
    // One mip level a fetch: half a trilinear fetch's texels, and the mottle's levels barely differ.
    r->noise_ = gl::texture8(256, 256, texels.data(), GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
    // Made whatever the step, since the step may change while the game runs; its storage is not
    // allocated until a frame is first stretched.
    r->target_ = ScaledTarget::create(error);
    if (!r->target_) return nullptr;
    return r;
}

SceneRenderer::~SceneRenderer() {
    for (auto& byLighting : programs_)
        for (auto& byShading : byLighting)
            for (const unsigned p : byShading)
                if (p) glDeleteProgram(p);
    if (noise_) glDeleteTextures(1, &noise_);
    if (mottle_) glDeleteTextures(1, &mottle_);
}

// Returns the cached program for the combination, or builds and keeps it. 0 means that it did not
// build; the slot then stays empty and the next call tries again.
unsigned SceneRenderer::worldProgram(GraphicsStep step, int shading, bool oneSided, std::string& error) {
    // Lighting per vertex needs parts seen from one side only, because a vertex cannot tell which
    // side a pixel shows, and no shadows, because the map is tested per pixel.
    const bool perVertex = oneSided && step == GraphicsStep::Smooth && !(shading & kShadeShadowed);
    // Lit per vertex, a part's stripes are the program's own work whatever the part.
    if (perVertex) shading = 0;
    // A reference, so the program built below lands in the cache. At the top step, a striped part
    // in the shadow map's reach has shading 1 + 4 + 8 = 13 and uses programs_[2][0][13].
    unsigned& program = programs_[static_cast<int>(step)][perVertex ? 1 : 0][shading];
    if (program) return program;
    std::string defines = "#define STEP " + std::to_string(static_cast<int>(step)) + "\n";
    if (perVertex) defines += "#define PER_VERTEX 1\n";
    if (shading & kShadeStripes) defines += "#define STRIPES 1\n";
    if (shading & kShadeMottle) defines += "#define MOTTLE 1\n";
    if (shading & kShadeShadowed) defines += "#define SHADOWS 1\n";
    if (shading & kShadeHighlight) defines += "#define HIGHLIGHT 1\n";
    // The version has to be a shader's first line, so the defines go between it and the source,
    // which carries no version of its own.
    const std::string vertex = "#version 330 core\n" + defines + kWorldVertex;
    // The fog's switch is an integer uniform of both stages: OpenGL ES wants the same precision in each.
    const std::string fragment = "#version 330 core\nprecision highp float;\nprecision highp int;\n" +
                                 defines + kNoise + kMottle + kWorldFragment;
    program = gl::program(vertex.c_str(), fragment.c_str(), error);
    return program;
}

// Turns each active object into parts and each part into an instance in the passes it belongs to.
// Parts are culled by their bounding spheres against the view and, apart from that, against the
// shadow map's square, so a part can be in one, both or neither. Everything is uploaded once at
// the end, and the passes only draw from that buffer.
void SceneRenderer::collect(Engine& engine, const Transform* camera, bool thirdPerson, const View& view,
                            const RenderQuality& quality) {
    parts_.clear();
    instances_->clear();
    const Frustum frustum(view.viewProj);
    const PlayerVitals* vitals = engine.findObjectOfType<PlayerVitals>();
    // Without PlayerVitals in the scene this is null, and no body is hidden.
    const Transform* player = vitals ? &vitals->transform() : nullptr;
    for (GameObject* o : engine.allObjects()) {
        if (!o->activeInHierarchy()) continue;
        const Transform& t = o->transform();
        // Whatever hangs under the camera counts as held in the hand. From outside, the held
        // things are left out; from the player's own eyes, the body is, since the eye would be
        // inside it.
        const bool held = camera && t.isChildOf(*camera);
        if (held && thirdPerson) continue;
        if (!held && !thirdPerson && player && (&t == player || t.isChildOf(*player))) continue;
        const Collider* collider = o->getComponent<Collider>();
        // parts_ gathers the parts of all objects, so this marks where the present object's begin.
        const std::size_t first = parts_.size();
        if (const Appearance* a = o->getComponent<Appearance>(); a && a->enabled()) {
            const CreatureHealth* health = o->getComponent<CreatureHealth>();
            // An enabled Appearance wins over the collider's plain shape, which is drawn only in
            // its absence and never for a trigger.
            figureParts(*a, collider, parts_, health && health->dead());
        } else if (collider && collider->enabled() && !collider->isTrigger && !drawnWhole(*o)) {
            colliderParts(*collider, kFallbackColor, parts_);
        }
        // Comes on top of either branch above: a height field's collider adds its ground whether
        // or not the object has an Appearance.
        if (collider && collider->enabled() && collider->shape == Collider::Shape::HeightField &&
            collider->heightField && collider->heightField->valid())
            parts_.push_back(relief_.part(*collider, o->getComponent<Appearance>(), *meshes_));
        if (parts_.size() == first) continue;
        const glm::mat4 pose = poseOf(t);
        for (std::size_t i = first; i < parts_.size(); ++i) {
            const FigurePart& p = parts_[i];
            PartInstance instance;
            // The local matrix takes the unit mesh to its place in the object, and the pose takes
            // that into the world.
            instance.model = pose * p.local;
            // Held parts skip culling, detail and shadow casting: they are drawn through the
            // weapon's own projection, for which the world's frustum says nothing.
            if (held) {
                // The inverse transpose keeps normals square to their surface under an uneven
                // scale: where a mesh is stretched 4 times along x, its normals shrink to a
                // quarter along x.
                instance.normal = glm::transpose(glm::inverse(glm::mat3(instance.model)));
                instance.color = {p.color.r, p.color.g, p.color.b, p.color.a};
                instance.pattern = {p.patternColor.r, p.patternColor.g, p.patternColor.b,
                                    static_cast<float>(p.pattern)};
                instance.patternScale = glm::vec4(p.patternScale, 0.f);
                instances_->add(Pass::Weapon, p.mesh, false, instance, 0.f, false,
                                shadingFor(quality, p.pattern, false, true));
                ++stats_.partsDrawn;
                continue;
            }
            const Sphere bounds = boundsOf(instance.model);
            // A 100 x 1 x 100 m box has a radius of about 70.7 m and is huge; a 40 x 1 x 40 m one,
            // at about 28.3 m, is still an ordinary part.
            const bool huge = bounds.radius > kHugeRadius;
            const Detail detail =
                huge ? Detail::Fine : detailFor(bounds, view.eye, view.pixelsPerRadian, quality);
            const bool seen = detail != Detail::Skip && frustum.intersects(bounds);
            // Anything less than opaque goes to the blended pass and casts no shadow.
            const bool solid = p.color.a >= 1.f;
            bool inShadowMap = false;
            if (quality.shadows) {
                // The sun's projection is orthographic, so w stays 1 and needs no divide. The map
                // covers 0 to 1, widened by the sphere's radius: with a radius of 2 m and a range
                // of 50 m, centres from -0.04 to 1.04 still count.
                const glm::vec3 s = glm::vec3(view.shadow * glm::vec4(bounds.centre, 1.f));
                const float margin = bounds.radius / view.shadowRange;
                inShadowMap = s.x > -margin && s.x < 1.f + margin && s.y > -margin && s.y < 1.f + margin;
            }
            // Does not ask whether the part is in view: one behind the camera can still throw its
            // shadow in front of it.
            const bool casts = inShadowMap && solid && !huge;
            if (!seen && !casts) {
                ++stats_.partsCulled;
                continue;
            }
            // Takes in Skip as well: a part too small to be seen may still cast, and then does so
            // with its coarse mesh.
            const bool coarse = detail != Detail::Fine;
            // Left until after the cull, so that parts drawn nowhere do not pay for the inverse.
            instance.normal = glm::transpose(glm::inverse(glm::mat3(instance.model)));
            instance.color = {p.color.r, p.color.g, p.color.b, p.color.a};
            instance.pattern = {p.patternColor.r, p.patternColor.g, p.patternColor.b,
                                static_cast<float>(p.pattern)};
            instance.patternScale = glm::vec4(p.patternScale, 0.f);
            if (casts) {
                instances_->add(Pass::Shadow, p.mesh, coarse, instance);
                ++stats_.shadowCasters;
            }
            // Counted as culled although its shadow is drawn: the statistic is about the view.
            if (!seen) {
                ++stats_.partsCulled;
                continue;
            }
            ++stats_.partsDrawn;
            if (coarse) ++stats_.partsCoarse;
            const float order = huge ? bounds.radius : glm::length(bounds.centre - view.eye);
            const Mesh mesh = huge && p.mesh == Mesh::Cube ? slab_ : p.mesh;
            instances_->add(solid ? Pass::Solid : Pass::Clear, mesh, coarse, instance, order, huge,
                            shadingFor(quality, p.pattern, coarse, inShadowMap));
        }
    }
    // Has to follow the last add(): the shadow pass and the world's passes all read this one
    // upload.
    instances_->upload();
}

// Sets everything the world's shaders may read, whichever of it this program was built with. It is
// called again whenever the shading changes within a pass, as uniforms belong to a program.
void SceneRenderer::useWorld(unsigned program, const RenderSettings& settings, const View& view, Vec3 sun,
                             const SkyLook& sky, bool fog, const RenderQuality& quality) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uNoise"), 0);
    glUniform1i(glGetUniformLocation(program, "uMottle"), 3);
    setMat4(program, "uViewProj", view.viewProj);
    setVec3(program, "uSunDir", sun);
    setVec3(program, "uSunColor", rgb(sky.sun));
    setVec3(program, "uAmbient", rgb(settings.ambientLight) * settings.ambientIntensity);
    setVec3(program, "uHemiSky", tint(sky.zenith, 0.35f) * 1.05f);
    setVec3(program, "uHemiGround", tint(sky.ground, 0.5f) * 0.45f);
    setVec3(program, "uCamera", view.eye);
    glUniform1i(glGetUniformLocation(program, "uFog"), fog ? 1 : 0);
    setVec3(program, "uFogColor", rgb(settings.fogColor));
    glUniform1f(glGetUniformLocation(program, "uFogDensity"), settings.fogDensity);
    // Without shadows these can stay unset, because shadingFor() then never asks for a program
    // that reads them.
    if (quality.shadows) {
        setMat4(program, "uShadow", view.shadow);
        glUniform1i(glGetUniformLocation(program, "uShadowMap"), 2);
    }
}

// Draws into whatever framebuffer and viewport are bound, and leaves depth testing, blending and
// culling off. `free`, when given, replaces the main camera's place and direction.
void SceneRenderer::draw(Engine& engine, Vec2 pixels, const FreeView* free) {
    // The sky keeps a running count, so it is carried over the reset and stays right even when the
    // frame ends early.
    const int bakes = sky_->bakes();
    stats_ = {};
    stats_.skyBakes = bakes;
    // A window without area draws nothing, and would divide by zero in the aspect below. A count
    // asked for waits until a frame is really drawn.
    if (pixels.x <= 0.f || pixels.y <= 0.f) return;
    const float aspect = pixels.x / pixels.y;
    const Camera* camera = Camera::main(engine);
    const RenderSettings& settings = engine.renderSettings();
    const Material* skyMaterial = settings.skybox.get();
    RenderQuality quality = renderQualityOf(engine);
    // Without a camera only the sky is drawn, and nothing in it casts.
    if (!camera) quality.shadows = false;
    stats_.step = quality.step;
    if (countNext_ && !counter_) counter_ = std::make_unique<WorkCounter>();
    // Null unless this frame was asked to count and the driver can; `counted` then just runs its
    // pass.
    WorkCounter* const count = countNext_ && counter_->available() ? counter_.get() : nullptr;
    countNext_ = false;
    const auto counted = [count](int texelsPerFragment, auto&& pass) {
        if (count) count->begin(texelsPerFragment);
        pass();
        if (count) count->end();
    };

    Palette palette = kEvening;
    float rotation = 0.f;
    // Both are needed: a scene without a camera keeps the evening colours even if it has a sky
    // material.
    if (camera && skyMaterial) {
        palette = {skyMaterial->getColor("_SkyTint", kEvening.zenith),
                   skyMaterial->getColor("_HorizonColor", kEvening.horizon),
                   skyMaterial->getColor("_GroundColor", kEvening.ground),
                   skyMaterial->getColor("_SunColor", kEvening.sun)};
        rotation = skyMaterial->getFloat("_Rotation");
    }
    const Vec3 sun = sunDirection(rotation);
    const bool fog = camera && settings.fog;
    // The haze on the sky is the fog met over 120 m: at a density of 0.01, 1 - exp(-1.2), about
    // 0.7.
    const SkyLook sky{palette.zenith,
                      palette.horizon,
                      palette.ground,
                      palette.sun,
                      fog ? 1.f - std::exp(-settings.fogDensity * 120.f) : 0.f,
                      fog ? settings.fogColor : Color{},
                      quality.skyFaceSize};

    glm::mat4 worldView;
    glm::mat4 projection;
    View view;
    float fovDeg = 60.f;
    if (camera) {
        const Transform& t = camera->transform();
        view.eye = t.position();
        worldView = glm::inverse(poseOf(t));
        fovDeg = camera->fieldOfView;
        // Left-handed, with OpenGL's depth from -1 to 1. The near plane is kept off zero, where a
        // perspective depth breaks down.
        projection = glm::perspectiveLH_NO(glm::radians(fovDeg), aspect,
                                           std::max(0.01f, camera->nearClipPlane), camera->farClipPlane);
        // Only the eye and the direction change; the field of view and the clip planes remain the
        // camera's.
        if (free) {
            view.eye = free->eye;
            worldView =
                glm::inverse(glm::translate(glm::mat4(1.f), view.eye) * glm::mat4_cast(free->rotation()));
        }
    } else {
        worldView = glm::inverse(glm::mat4_cast(euler(-12.f, 0.f, 0.f)));
        projection = glm::perspectiveLH_NO(glm::radians(fovDeg), aspect, 0.3f, 1000.f);
    }
    view.viewProj = projection * worldView;
    // Sizes on screen are counted in the pixels the world is drawn at.
    const glm::ivec2 world = worldPixels(pixels, quality);
    stats_.world = world;
    // True when the step caps the height: a 1920 x 1080 window is drawn at 1280 x 720 on High and
    // 1440 x 810 on Ultra. Otherwise the world goes straight into the window.
    const bool stretched = world.x != static_cast<int>(std::lround(pixels.x)) ||
                           world.y != static_cast<int>(std::lround(pixels.y));
    // At 720 lines and 60 degrees this is about 688: a part of radius 0.5 m whose near side is 30
    // m away spans about 11.5 pixels, just under High's limit of 12, and is drawn coarse.
    view.pixelsPerRadian = static_cast<float>(world.y) / std::max(1e-3f, glm::radians(fovDeg));
    if (quality.shadows) {
        // The square the shadows fall in reaches ahead of the player, where they are looked at.
        const Vec3 ahead = Vec3(glm::inverse(worldView)[2]);
        // Looking straight up or down leaves no level direction, and normalising it would give
        // NaN; the square is then centred on the eye.
        const Vec3 flat = glm::length(Vec3(ahead.x, 0.f, ahead.z)) > 1e-3f
                              ? glm::normalize(Vec3(ahead.x, 0.f, ahead.z))
                              : Vec3{0.f};
        view.shadowRange = quality.shadowRange;
        // With a range of 50 m the centre lies 15 m ahead of the eye.
        view.shadow = shadowMatrix(sun, view.eye + flat * (0.3f * quality.shadowRange), quality.shadowRange,
                                   quality.shadowMapSize);
    }
    if (camera) {
        const LookController* look = camera->gameObject().getComponentInParent<LookController>();
        // A free view counts as third person: the player's body is shown and the held weapon is
        // not.
        collect(engine, &camera->transform(), free || (look && look->thirdPerson), view, quality);
    } else {
        // Empties the last frame's lists, uploaded runs included, so that the passes below find
        // nothing to draw.
        parts_.clear();
        instances_->clear();
        instances_->upload();
    }

    // From here to present() the world's passes land in the smaller target.
    if (stretched) target_->begin(world);
    // Baked the first time the top step is drawn: over a million texels of two noise samples each,
    // which the lower steps never pay for. Once made it is kept, even if the step goes down.
    if (quality.step == GraphicsStep::Ultra && !mottle_) {
        const std::vector<unsigned char> texels = mottleTexels();
        mottle_ = gl::texture8(1024, 1024, texels.data(), GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, mottle_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noise_);
    sky_->prepare(sky);
    // Read again, since preparing the sky may have baked it.
    stats_.skyBakes = sky_->bakes();
    // Has to come before the world's passes, which sample the finished map.
    if (quality.shadows)
        counted(0, [&] {
            shadowMap_->render(*instances_, *meshes_, view.shadow, quality.shadowMapSize,
                               quality.softShadows);
        });
    // What the world's program may read a fragment: the ground's mottle, and the shadow map's tests.
    const int worldTexels = (quality.step != GraphicsStep::Smooth ? 4 : 0) +
                            (quality.shadows ? (quality.softShadows ? 4 : 1) : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, quality.shadows ? shadowMap_->texture() : 0);
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Clearing depth obeys the write mask, so the mask is set before the clear. Colour needs no
    // clear: the sky fills what the solid parts leave.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);

    // 1. The solid world, nearest first and the ground last.
    glEnable(GL_CULL_FACE);
    // Meshes are wound clockwise seen from outside, the opposite of OpenGL's default, so the front
    // face is named too.
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // Each run of parts with the program for its shading, built the first time it is drawn; one that does
    // not build on this driver falls back on the lowest step's plain program, which did at the start.
    const auto drawPass = [&](Pass pass, bool oneSided, const View& from, bool fogged) {
        instances_->draw(pass, *meshes_, [&](int shading) {
            std::string error;
            unsigned program = worldProgram(quality.step, shading, oneSided, error);
            if (!program) program = worldProgram(GraphicsStep::Smooth, 0, oneSided, error);
            useWorld(program, settings, from, sun, sky, fogged, quality);
        });
    };
    counted(worldTexels, [&] { drawPass(Pass::Solid, true, view, fog); });
    glDisable(GL_CULL_FACE);

    // 2. The sky, on the far plane: it only shades the pixels the world left.
    glDepthFunc(GL_LEQUAL);
    // Cleared depth equals the far plane's, so the sky passes only with the less-or-equal test.
    // Depth writes stay off through the next pass as well, so that overlapping zones do not hide
    // one another.
    glDepthMask(GL_FALSE);
    counted(quality.skyPerPixel ? 4 : 0,
            [&] { sky_->draw(projection, worldView, rotation, quality.skyPerPixel); });
    glDepthFunc(GL_LESS);

    // 3. Marked zones, seen through: after the world and the sky, hiding nothing behind them.
    if (instances_->count(Pass::Clear) > 0) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Culling is off here and the programs are the two-sided ones, so a zone's far walls show
        // through its near ones.
        counted(worldTexels, [&] { drawPass(Pass::Clear, false, view, fog); });
        glDisable(GL_BLEND);
    }
    // Must be on again before the weapon's depth clear, which would otherwise do nothing.
    glDepthMask(GL_TRUE);

    // 4. The weapon in hand, through the weapon camera: its own field of view, over everything.
    if (camera && instances_->count(Pass::Weapon) > 0) {
        const Camera* weaponCamera = cameraUnder(camera->gameObject());
        const float fov = weaponCamera ? weaponCamera->fieldOfView : camera->fieldOfView;
        // The weapon is held very near the eye, so its near plane may go down to 5 mm; 10 m is far
        // enough for the other end.
        const float nearClip = weaponCamera ? weaponCamera->nearClipPlane : 0.01f;
        const glm::mat4 weaponProjection =
            glm::perspectiveLH_NO(glm::radians(fov), aspect, std::max(0.005f, nearClip), 10.f);
        // Forgets the world's depth, so a weapon that reaches into a wall is not cut off by it.
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_CULL_FACE);
        // The eye and the shadow matrix stay the world's, so the weapon is lit and shadowed where
        // it really is; only the projection differs. It is drawn without fog.
        View weaponView = view;
        weaponView.viewProj = weaponProjection * worldView;
        counted(worldTexels, [&] { drawPass(Pass::Weapon, true, weaponView, false); });
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_DEPTH_TEST);
    // Goes back to the window's framebuffer. The linear filter reads four texels for each window
    // pixel.
    if (stretched) counted(4, [&] { target_->present(); });
    glUseProgram(0);
    // Waits for the GPU, so only a frame that was asked to count pays for it.
    if (count) count->finish(stats_);
}

}  // namespace hunt::window
