/*
 * Draws shadow casters into a depth-only texture that a shader can later compare against. The
 * program and GL names are made once; the texture's storage waits for the first render, since only
 * that call brings a size. Each render reallocates or refilters only when its arguments differ
 * from the last ones, then draws and puts the caller's framebuffer and viewport back.
 */
#include "window/shadow_map.h"

#include <glm/gtc/type_ptr.hpp>

#include "window/gl.h"

namespace hunt::window {

namespace {

// Map coordinates run from 0 to 1; clip space from -1 to 1.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in mat4 aModel;
uniform mat4 uShadow;
void main() {
    vec3 s = (uShadow * (aModel * vec4(aPos, 1.0))).xyz;
    gl_Position = vec4(s * 2.0 - 1.0, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
precision highp float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

}  // namespace

// Needs a current GL context. On failure the half-built object is destroyed on return, and the
// destructor's zero checks skip the names that were not yet generated.
std::unique_ptr<ShadowMap> ShadowMap::create(std::string& error) {
    std::unique_ptr<ShadowMap> s(new ShadowMap());
    s->program_ = gl::program(kDepthVertex, kDepthFragment, error);
    if (!s->program_) return nullptr;
    glGenTextures(1, &s->depth_);
    glGenFramebuffers(1, &s->framebuffer_);
    return s;
}

ShadowMap::~ShadowMap() {
    if (program_) glDeleteProgram(program_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

void ShadowMap::render(const PartInstances& parts, const MeshLibrary& meshes, const glm::mat4& matrix,
                       int size, bool soft) {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // size_ starts at 0, so the first call with a real size allocates the storage and attaches it;
    // later calls with the same size reuse both.
    if (size != size_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        // With no colour attachment, the draw and read buffers must be none for the framebuffer to
        // count as complete on desktop OpenGL 3.3.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        size_ = size;
    }
    // Linear filtering of a comparing sampler blends the four nearest tests: edges a texel soft.
    const int filter = soft ? GL_LINEAR : GL_NEAREST;
    // filter_ starts at 0, which is neither filter, so the first call sets both. The default
    // minifying filter expects mipmaps, which this texture lacks.
    if (filter != filter_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        filter_ = filter;
    }
    // The map stays bound to unit 2; going back to unit 0 keeps later texture binds from replacing
    // it.
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The faces turned away from the sun: the lit faces then sit well in front of the depth they are tested
    // against, so they do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uShadow"), 1, GL_FALSE, glm::value_ptr(matrix));
    parts.draw(Pass::Shadow, meshes);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace hunt::window
