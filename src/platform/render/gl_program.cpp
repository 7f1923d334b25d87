/*
 * Compiles a vertex and a fragment shader behind a common header and links them into one program
 * that the object owns. build() finishes the new program before it replaces the old one, so a
 * failed build leaves the previous one in use. All calls that reach GL need a current context.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

namespace bl {

namespace {

// GLSL wants the version line first. GLES has no default precision for floats in fragment shaders
// or for shadow samplers, so both are given. The defines must bring their own line breaks.
std::string header(bool es, const std::string& defines) {
  std::string h = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       "precision highp sampler2DShadow;\n"
                     : "#version 330 core\n";
  return h + defines;
}

// Returns 0 with `error` set on failure, and then leaves no shader behind.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero. At least one zeroed byte is kept, so that an
    // empty log still reads as a string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexBody, const char* fragmentBody, bool es,
                      const std::string& defines, std::string& error) {
  const std::string head = header(es, defines);
  std::string stageError;
  GLuint vs = compile(GL_VERTEX_SHADER, head + vertexBody, stageError);
  // Skipped after a failed vertex shader, so stageError keeps the first message.
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, head + fragmentBody, stageError) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string("shader program '") + name + "': " + stageError;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shader program '") + name + "' does not link: " + log.data();
    glDeleteProgram(program);
    return false;
  }
  // Uniform locations belong to one program and have to be looked up again after this.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

// GL ignores a value set at -1, so callers need not check for uniforms the compiler dropped.
int GlProgram::uniform(const char* name) const { return id_ ? glGetUniformLocation(id_, name) : -1; }

void GlProgram::use() const { glUseProgram(id_); }

}  // namespace bl
