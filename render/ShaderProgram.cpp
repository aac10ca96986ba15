/*
 * Builds linked GL programs from shader text, or from a driver's binary when the cache holds one.
 * Build tries the cache first, falls back to compiling and linking, and on success offers the new
 * binary to the cache. A compile or link failure is logged and yields an object whose id is 0.
 * Each object owns its program and deletes it, so the GL context must still be current then.
 */
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/core/Log.h"
#include "render/ProgramCache.h"

namespace hw::render {
namespace {

GLuint compile(std::string_view label, GLenum stage, bool gles, std::string_view body) {
    // The version directive has to come before any other code, so a body must not bring its own.
    // ES fragment shaders have no default float precision, hence the extra line.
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
        // The old program goes before its id is overwritten; the source is left with 0, so its
        // destructor deletes nothing.
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

namespace {

// A program from a driver's binary, or 0 when the driver takes it no more.
GLuint FromBinary(const ProgramCache::Binary& b) {
    const GLuint id = glCreateProgram();
    glProgramBinary(id, b.format, b.bytes.data(), static_cast<GLsizei>(b.bytes.size()));
    // Loading a binary counts as a link, so a refusal shows in the link status, and the 0 returned
    // sends Build on to compiling.
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok) return id;
    glDeleteProgram(id);
    return 0;
}

// Keeps a linked program's binary in the cache, where the driver gives one.
void Keep(GLuint id, uint64_t key, ProgramCache& cache) {
    GLint formats = 0, length = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return;
    glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramCache::Binary b;
    b.bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(id, length, &written, &format, b.bytes.data());
    if (written <= 0) return;
    // Trimmed to what the driver wrote, which may be less than the length it announced.
    b.bytes.resize(static_cast<size_t>(written));
    b.format = format;
    cache.store(key, std::move(b));
}

}  // namespace

ShaderProgram ShaderProgram::Build(std::string_view label, bool gles, std::string_view vertex,
                                   std::string_view fragment, ProgramCache* cache) {
    ShaderProgram p;
    const uint64_t key = ProgramCache::Key(label, gles, vertex, fragment);
    if (cache)
        if (const ProgramCache::Binary* b = cache->find(key))
            if ((p.id_ = FromBinary(*b))) return p;
    GLuint vs = compile(label, GL_VERTEX_SHADER, gles, vertex);
    // Compiled even if the vertex stage failed, so one attempt logs the errors of both.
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
    // Detached, the compiled stages are freed now rather than with the program, which
    // needs them no more once linked.
    glDetachShader(id, vs);
    glDetachShader(id, fs);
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
    if (cache) Keep(id, key, *cache);
    return p;
}

int ShaderProgram::uniform(const char* name) const {
    // GL also gives -1 for a name the linked program doesn't use, and silently ignores uniform
    // writes to that location.
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

void ShaderProgram::use() const {
    glUseProgram(id_);
}

}  // namespace hw::render
