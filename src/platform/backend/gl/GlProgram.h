#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <string_view>

namespace hf::backend {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log (and which stage failed) in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return program_; }

  private:
    unsigned program_ = 0;
};

}  // namespace hf::backend
