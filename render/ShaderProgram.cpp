/*
 * Compiles a vertex and a fragment source and links them into one GL program, which the object
 * owns and deletes. A failed compile or link is logged and leaves the id at 0, which is what
 * valid() tests. The GL context must be current while a program is built, used or destroyed.
 */
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/core/Log.h"

namespace hw::render {
namespace {

GLuint compile(std::string_view label, GLenum stage, bool gles, std::string_view body) {
    // GLSL wants the version line first, so the body must not bring its own. ES fragment shaders
    // have no default float precision, hence the extra line.
    const std::string source =
        std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") +
        std::string(body);
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Shader ") + std::string(label) +
                   (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        // Zeroing the source leaves one owner, so the program is deleted once.
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

ShaderProgram ShaderProgram::Build(std::string_view label, bool gles, std::string_view vertex,
                                   std::string_view fragment) {
    ShaderProgram p;
    // Both stages are compiled before either is tested, so one build logs the errors of both.
    GLuint vs = compile(label, GL_VERTEX_SHADER, gles, vertex);
    GLuint fs = compile(label, GL_FRAGMENT_SHADER, gles, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        Log::Error("Shader " + std::string(label) + " (link): " + log);
        glDeleteProgram(id);
        return p;
    }
    p.id_ = id;
    return p;
}

int ShaderProgram::uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void ShaderProgram::use() const {
    glUseProgram(id_);
}

}  // namespace hw::render
