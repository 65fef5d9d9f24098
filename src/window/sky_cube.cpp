#include "window/sky_cube.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The lowest step's sky: a dome of directions round the eye, on the far plane, each vertex coloured from the
// cube map when it is baked; the pixels between only blend the colours of their corners, which costs a
// software rasteriser a fraction of a texture fetch a pixel. Its directions are the sky's own, so the sky's
// rotation turns the dome.
const char* kDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vColor;
void main() {
    vColor = aColor;
    vec4 p = uViewProj * vec4(aDir, 0.0);
    gl_Position = vec4(p.xy, p.w * 0.999999, p.w);
}
)";

const char* kDomeFragment = R"(#version 330 core
precision highp float;
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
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

// The dome's rings of directions: close together where the sky changes fastest (the horizon, the haze and the
// clouds low over it), far apart overhead and below the ground. Triangles index them.
constexpr float kRings[] = {-90, -40, -15, -6, -2, -0.5f, -0.05f, 0,  0.5f, 1.5f, 3,  4.5f,
                            6,   8,   10,  12, 14, 16,    18,     20, 23,   26,   29, 32,
                            36,  40,  45,  50, 56, 62,    69,     76, 83,   90};
constexpr int kSlices = 96;

std::vector<glm::vec3> domeDirections() {
    constexpr float kPi = 3.14159265f;
    std::vector<glm::vec3> out;
    for (const float ring : kRings) {
        const float e = ring * kPi / 180.f;
        for (int j = 0; j <= kSlices; ++j) {
            const float a = 2.f * kPi * static_cast<float>(j) / kSlices;
            out.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a));
        }
    }
    return out;
}

std::vector<GLuint> domeIndices() {
    std::vector<GLuint> out;
    const GLuint row = kSlices + 1;
    for (GLuint r = 0; r + 1 < std::size(kRings); ++r) {
        for (GLuint j = 0; j < kSlices; ++j) {
            const GLuint a = r * row + j;
            const GLuint c = (r + 1) * row + j;
            out.insert(out.end(), {a, a + 1, c + 1, a, c + 1, c});
        }
    }
    return out;
}

// The colour of the baked faces (RGBA rows, row 0 at v = -1) toward `d`, filtered as the GPU would.
glm::vec3 cubeColor(const std::array<std::vector<unsigned char>, 6>& faces, int size, glm::vec3 d) {
    const glm::vec3 m = glm::abs(d);
    int face = 0;
    float u = 0.f;
    float v = 0.f;
    if (m.x >= m.y && m.x >= m.z) {
        face = d.x > 0.f ? 0 : 1;
        u = (d.x > 0.f ? -d.z : d.z) / m.x;
        v = -d.y / m.x;
    } else if (m.y >= m.z) {
        face = d.y > 0.f ? 2 : 3;
        u = d.x / m.y;
        v = (d.y > 0.f ? d.z : -d.z) / m.y;
    } else {
        face = d.z > 0.f ? 4 : 5;
        u = (d.z > 0.f ? d.x : -d.x) / m.z;
        v = -d.y / m.z;
    }
    const float fx = std::clamp((u + 1.f) * 0.5f * static_cast<float>(size) - 0.5f, 0.f, size - 1.f);
    const float fy = std::clamp((v + 1.f) * 0.5f * static_cast<float>(size) - 0.5f, 0.f, size - 1.f);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, size - 1);
    const int y1 = std::min(y0 + 1, size - 1);
    const auto at = [&](int x, int y) {
        const unsigned char* t =
            &faces[static_cast<std::size_t>(face)][static_cast<std::size_t>((y * size + x) * 4)];
        return glm::vec3(t[0], t[1], t[2]) / 255.f;
    };
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    return glm::mix(glm::mix(at(x0, y0), at(x1, y0), tx), glm::mix(at(x0, y1), at(x1, y1), tx), ty);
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
    s->dome_ = gl::program(kDomeVertex, kDomeFragment, error);
    if (!s->dome_) return nullptr;
    const std::vector<GLuint> indices = domeIndices();
    s->domeIndices_ = static_cast<int>(indices.size());
    glGenVertexArrays(1, &s->domeArray_);
    glGenBuffers(1, &s->domeVertices_);
    glGenBuffers(1, &s->domeElements_);
    glBindVertexArray(s->domeArray_);
    glBindBuffer(GL_ARRAY_BUFFER, s->domeVertices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->domeElements_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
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
    if (dome_) glDeleteProgram(dome_);
    if (domeArray_) glDeleteVertexArrays(1, &domeArray_);
    if (domeVertices_) glDeleteBuffers(1, &domeVertices_);
    if (domeElements_) glDeleteBuffers(1, &domeElements_);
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
    std::array<std::vector<unsigned char>, 6> faces;
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f,
                               cube_, 0);
        glUniformMatrix4fv(toSky, 1, GL_FALSE, glm::value_ptr(faceBases()[static_cast<std::size_t>(f)]));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Read back once a bake, for the dome's vertices.
        std::vector<unsigned char>& texels = faces[static_cast<std::size_t>(f)];
        texels.resize(static_cast<std::size_t>(look.faceSize * look.faceSize * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, look.faceSize, look.faceSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    std::vector<float> dome;
    for (const glm::vec3& d : domeDirections()) {
        const glm::vec3 c = cubeColor(faces, look.faceSize, d);
        dome.insert(dome.end(), {d.x, d.y, d.z, c.r, c.g, c.b});
    }
    glBindBuffer(GL_ARRAY_BUFFER, domeVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.size() * sizeof(float)), dome.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    baked_ = true;
    look_ = look;
    ++bakes_;
}

void SkyCube::draw(const glm::mat4& projection, const glm::mat4& view, float rotationDeg,
                   bool perPixel) const {
    glm::mat4 rotation = view;
    rotation[3] = glm::vec4(0.f, 0.f, 0.f, 1.f);
    const unsigned program = perPixel ? lookup_ : dome_;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program, "uSky"), 1);
    if (perPixel) {
        const glm::mat4 toSky = skyTurn(rotationDeg) * glm::inverse(projection * rotation);
        glUniformMatrix4fv(glGetUniformLocation(program, "uToSky"), 1, GL_FALSE, glm::value_ptr(toSky));
        glBindVertexArray(array_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        // The dome's directions are the sky's: back to the world's, then into view.
        const glm::mat4 viewProj = projection * rotation * glm::transpose(skyTurn(rotationDeg));
        glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glBindVertexArray(domeArray_);
        glDrawElements(GL_TRIANGLES, domeIndices_, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace hunt::window
