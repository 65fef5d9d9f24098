/*
 * Gives the caller a smaller framebuffer to draw into, then stretches what was drawn over the one
 * bound before. begin() saves the caller's framebuffer and viewport and present() goes back to
 * them, so the two come as a pair with the draws between them. The colour and depth storage is
 * kept from frame to frame and remade only when the size changes.
 */
#include "window/scaled_target.h"

#include "window/gl.h"

namespace hunt::window {

namespace {

// One triangle over the whole viewport; a draw rather than glBlitFramebuffer, which OpenGL ES refuses into a
// multisampled window.
const char* kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Writes an alpha of 1, so whatever alpha the world's passes left in the target does not reach the
// window.
const char* kStretchFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uImage, vUv).rgb, 1.0);
}
)";

}  // namespace

// On failure the half-made object is destroyed on return; its destructor skips the names that are
// still 0.
std::unique_ptr<ScaledTarget> ScaledTarget::create(std::string& error) {
    std::unique_ptr<ScaledTarget> t(new ScaledTarget());
    t->program_ = gl::program(kStretchVertex, kStretchFragment, error);
    if (!t->program_) return nullptr;
    // Holds no attributes, since the vertices come from gl_VertexID, but a core profile does not
    // draw without a vertex array bound.
    glGenVertexArrays(1, &t->array_);
    glGenFramebuffers(1, &t->framebuffer_);
    return t;
}

ScaledTarget::~ScaledTarget() {
    if (program_) glDeleteProgram(program_);
    if (array_) glDeleteVertexArrays(1, &array_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void ScaledTarget::begin(glm::ivec2 size) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // size_ starts at (0, 0), so the first call makes the storage.
    if (size != size_) {
        if (color_) glDeleteTextures(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        glGenTextures(1, &color_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        size_ = size;
    }
    glViewport(0, 0, size.x, size.y);
}

void ScaledTarget::present() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    // These three stay off afterwards: whoever draws next sets the state it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(glGetUniformLocation(program_, "uImage"), 0);
    glBindVertexArray(array_);
    // Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the viewport; the
    // part inside it has vUv from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace hunt::window
