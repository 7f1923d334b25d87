#pragma once
// A linked GLSL program. Shader sources carry no version line: the one for
// desktop GL 3.3 or for GLES 3.0 goes first, then the given defines, so the
// same GLSL ES 3.00-compatible text runs on both.
#include <string>

namespace bl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with `error` holding the compiler's or linker's message.
  bool build(const char* name, const char* vertexBody, const char* fragmentBody, bool es, const std::string& defines,
             std::string& error);
  unsigned id() const { return id_; }
  int uniform(const char* name) const;  // -1 when the program has no such uniform
  void use() const;

 private:
  unsigned id_ = 0;
};

}  // namespace bl
