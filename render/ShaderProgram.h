#pragma once

#include <string>
#include <string_view>

namespace hw::render {

class ProgramCache;

// A linked GLSL program. The sources are written once in the common subset of
// GLSL ES 3.00 and GLSL 3.30; the version line is chosen for the context.
class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept { *this = std::move(other); }
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // An empty program (and a log line naming `label`) when a stage fails. With a cache,
    // the program is loaded from it when it holds it, and kept in it when it is compiled.
    static ShaderProgram Build(std::string_view label, bool gles, std::string_view vertex,
                               std::string_view fragment, ProgramCache* cache = nullptr);

    bool valid() const { return id_ != 0; }
    unsigned id() const { return id_; }
    int uniform(const char* name) const;
    void use() const;

  private:
    unsigned id_ = 0;
};

}  // namespace hw::render
