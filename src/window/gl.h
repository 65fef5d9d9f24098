#pragma once
// OpenGL 3.3 core for the window's renderers: the entry points come straight from the system's GL library,
// and a few helpers build shader programs and buffers.

#if defined(__EMSCRIPTEN__)
// The page: WebGL 2, which is OpenGL ES 3.0; the shaders are the same sources (see `program`).
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <initializer_list>
#include <string>

namespace hunt::window::gl {

// Compiles and links a program from vertex and fragment sources; on failure returns 0 with the compiler's
// message in `error`. The sources keep to what GLSL 3.30 core and GLSL ES 3.00 share; their #version line is
// this target's (GLSL ES 3.00 with high float precision on the web), whatever the source says.
GLuint program(const char* vertexSource, const char* fragmentSource, std::string& error);

// A one-channel texture with mipmaps, from rows of `width` bytes.
GLuint texture8(int width, int height, const unsigned char* texels, GLint minFilter, GLint wrap);

// A vertex array over one interleaved buffer of floats: each attribute is (location, float count), in order.
struct Attribute {
    GLuint location;
    GLint count;
};
struct VertexArray {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertices = 0;
};
VertexArray vertexArray(const float* data, GLsizei floatCount, std::initializer_list<Attribute> layout,
                        GLenum usage = GL_STATIC_DRAW);
void release(VertexArray& array);

}  // namespace hunt::window::gl
