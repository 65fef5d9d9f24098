#include "window/sky_cube.h"

#include <array>

#include <glm/gtc/type_ptr.hpp>

#include "window/gl.h"
#include "window/render_plan.h"

namespace hunt::window {

namespace {

// One triangle over the whole target on the far plane; the view direction is interpolated from its corners
// (exact for a projective division). Baking, `uToSky` takes a face's (u, v, 1) to its direction; looking up,
// it is the inverse of the view's rotation and projection, turned with the sky.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 uToSky;
out vec4 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vDir = uToSky * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky unrotated: the sun at its own place and the clouds on a plane overhead.
const char* kBakeFragment = R"(
in vec4 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform float uHaze;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir.xyz / vDir.w);
    float up = dir.y;
    vec3 color;
    if (up >= 0.0) {
        color = mix(uHorizon, uZenith, sqrt(up));
        vec2 p = (dir.xz / (up + 0.12)) * 1.6;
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

const char* kLookupFragment = R"(#version 330 core
precision highp float;
in vec4 vDir;
uniform samplerCube uSky;
out vec4 fragColor;
void main() {
    fragColor = texture(uSky, vDir.xyz / vDir.w);
}
)";

// Each face's direction for its texture coordinates (u, v) from -1 to 1, as columns for u, v and 1, in the
// order of GL_TEXTURE_CUBE_MAP_POSITIVE_X onward. Rendering into a face, window row 0 is its v = -1.
const std::array<glm::mat4, 6>& faceBases() {
    static const std::array<glm::mat4, 6> bases = [] {
        const auto face = [](glm::vec3 u, glm::vec3 v, glm::vec3 one) {
            glm::mat4 m(0.f);
            m[0] = glm::vec4(u, 0.f);
            m[1] = glm::vec4(v, 0.f);
            m[3] = glm::vec4(one, 1.f);  // the vertex's w of 1 picks it; its z (1) is zeroed by column 2
            return m;
        };
        return std::array<glm::mat4, 6>{
            face({0, 0, -1}, {0, -1, 0}, {1, 0, 0}), face({0, 0, 1}, {0, -1, 0}, {-1, 0, 0}),
            face({1, 0, 0}, {0, 0, 1}, {0, 1, 0}),   face({1, 0, 0}, {0, 0, -1}, {0, -1, 0}),
            face({1, 0, 0}, {0, -1, 0}, {0, 0, 1}),  face({-1, 0, 0}, {0, -1, 0}, {0, 0, -1})};
    }();
    return bases;
}

void setVec3(GLuint program, const char* name, Color c) {
    glUniform3f(glGetUniformLocation(program, name), c.r, c.g, c.b);
}

}  // namespace

std::unique_ptr<SkyCube> SkyCube::create(const std::string& noiseSource, std::string& error) {
    std::unique_ptr<SkyCube> s(new SkyCube());
    const std::string bake = "#version 330 core\nprecision highp float;\n" + noiseSource + kBakeFragment;
    s->bake_ = gl::program(kSkyVertex, bake.c_str(), error);
    if (!s->bake_) return nullptr;
    s->lookup_ = gl::program(kSkyVertex, kLookupFragment, error);
    if (!s->lookup_) return nullptr;
    glGenVertexArrays(1, &s->array_);
    glGenFramebuffers(1, &s->framebuffer_);
    glGenTextures(1, &s->cube_);
#ifdef GL_TEXTURE_CUBE_MAP_SEAMLESS
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);  // OpenGL ES filters across the faces' edges anyway
#endif
    return s;
}

SkyCube::~SkyCube() {
    if (bake_) glDeleteProgram(bake_);
    if (lookup_) glDeleteProgram(lookup_);
    if (array_) glDeleteVertexArrays(1, &array_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (cube_) glDeleteTextures(1, &cube_);
}

void SkyCube::prepare(const SkyLook& look) {
    if (baked_ && look == look_) return;
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    if (!baked_ || look.faceSize != look_.faceSize) {
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, look.faceSize, look.faceSize, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
            glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, look.faceSize, look.faceSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(bake_);
    glUniform1i(glGetUniformLocation(bake_, "uNoise"), 0);
    setVec3(bake_, "uZenith", look.zenith);
    setVec3(bake_, "uHorizon", look.horizon);
    setVec3(bake_, "uGround", look.ground);
    setVec3(bake_, "uSunColor", look.sun);
    setVec3(bake_, "uFogColor", look.fogColor);
    const Vec3 sun = sunDirection(0.f);
    glUniform3f(glGetUniformLocation(bake_, "uSunDir"), sun.x, sun.y, sun.z);
    glUniform1f(glGetUniformLocation(bake_, "uHaze"), look.haze);
    glBindVertexArray(array_);
    const GLint toSky = glGetUniformLocation(bake_, "uToSky");
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f,
                               cube_, 0);
        glUniformMatrix4fv(toSky, 1, GL_FALSE, glm::value_ptr(faceBases()[static_cast<std::size_t>(f)]));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    baked_ = true;
    look_ = look;
    ++bakes_;
}

void SkyCube::draw(const glm::mat4& projection, const glm::mat4& view, float rotationDeg) const {
    glm::mat4 rotation = view;
    rotation[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
    const glm::mat4 toSky = skyTurn(rotationDeg) * glm::inverse(projection * rotation);
    glUseProgram(lookup_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(lookup_, "uSky"), 1);
    glUniformMatrix4fv(glGetUniformLocation(lookup_, "uToSky"), 1, GL_FALSE, glm::value_ptr(toSky));
    glBindVertexArray(array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace hunt::window
