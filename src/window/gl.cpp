/*
 * Turns shader text into linked programs, and raw bytes or floats into textures and vertex arrays,
 * handing back GL names that the caller then owns. A program is built from two compiled stages,
 * each with its version line replaced before the driver sees it; a failure at any stage frees what
 * was made and comes back as 0 with the driver's log. Everything here calls GL directly, so a
 * context must be current on the calling thread.
 */
#include "window/gl.h"

#include <algorithm>
#include <vector>

namespace hunt::window::gl {

namespace {

// What the compiler or the linker said about a shader or a program.
std::string infoLog(GLuint id, bool isProgram) {
    GLint length = 0;
    (isProgram ? glGetProgramiv : glGetShaderiv)(id, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing NUL and is 0 when there is no log, so the buffer is at least
    // one byte long.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    (isProgram ? glGetProgramInfoLog : glGetShaderInfoLog)(id, length, nullptr, log.data());
    return log;
}

// The source with this target's version line in place of its own.
std::string forTarget(const char* source) {
#if defined(__EMSCRIPTEN__)
    const char* version = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    const char* version = "#version 330 core\n";
#endif
    std::string text(source);
    // Only a version line at the very start is cut, up to and including its line break; a source
    // that is nothing but that line becomes empty. GLSL wants the directive first, so the new one
    // goes in front.
    if (text.rfind("#version", 0) == 0) {
        const std::size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    return version + text;
}

GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const std::string text = forTarget(source);
    const char* sourceText = text.c_str();
    glShaderSource(shader, 1, &sourceText, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    error = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint program(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it lives until the program is deleted, so nothing
    // but the program needs keeping.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    error = infoLog(p, true);
    glDeleteProgram(p);
    return 0;
}

GLuint texture8(int width, int height, const unsigned char* texels, GLint minFilter, GLint wrap) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows come tightly packed. With GL's default alignment of 4, a row 5 bytes wide would be read
    // as 8 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

VertexArray vertexArray(const float* data, GLsizei floatCount, std::initializer_list<Attribute> layout,
                        GLenum usage) {
    VertexArray a;
    GLint stride = 0;
    // Attributes of 3 and 2 floats give a stride of 5: the second starts 3 floats (12 bytes) in,
    // and 20 floats make 4 vertices.
    for (const Attribute& at : layout)
        stride += at.count;
    glGenVertexArrays(1, &a.vao);
    glGenBuffers(1, &a.vbo);
    glBindVertexArray(a.vao);
    glBindBuffer(GL_ARRAY_BUFFER, a.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(floatCount) * static_cast<GLsizeiptr>(sizeof(float)), data, usage);
    std::size_t offset = 0;
    for (const Attribute& at : layout) {
        glEnableVertexAttribArray(at.location);
        glVertexAttribPointer(at.location, at.count, GL_FLOAT, GL_FALSE,
                              stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(at.count);
    }
    glBindVertexArray(0);
    // Floats left over after the last whole vertex are not counted, and an empty layout gives 0
    // instead of a division by zero.
    a.vertices = stride > 0 ? floatCount / stride : 0;
    return a;
}

void release(VertexArray& array) {
    if (array.vbo) glDeleteBuffers(1, &array.vbo);
    if (array.vao) glDeleteVertexArrays(1, &array.vao);
    // Zeroing the names makes a second release do nothing.
    array = {};
}

}  // namespace hunt::window::gl
