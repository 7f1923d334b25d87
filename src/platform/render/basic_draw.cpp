/*
 * Draws vertices that the caller built on the CPU. The drawer's init must succeed before its first
 * draw: it builds the shader and stores the vertex layout in a vertex array, which each non-empty
 * draw binds again after uploading fresh data. Blending and depth writes are global GL state that
 * draw leaves alone, so applyBlend has to run first.
 */
#include "platform/render/basic_draw.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/gl_shaders.h"

namespace bl {

BasicVertex makeBasicVertex(Vec3 p, Color c, Vec2 uv) {
  const Color32 c8 = toColor32(c);
  return {{p.x, p.y, p.z}, {c8.r, c8.g, c8.b, c8.a}, {uv.x, uv.y}};
}

void applyBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5
      // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Zero and one for alpha keep the target's alpha as it was; only colour is added.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

BasicDrawer::~BasicDrawer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool BasicDrawer::init(bool es, std::string& error) {
  if (!program_.build("basic", shaders::kBasicVertex, shaders::kBasicFragment, es, "", error)) return false;
  viewProjection_ = program_.uniform("uViewProj");
  color_ = program_.uniform("uColor");
  texture_ = program_.uniform("uMainTex");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(BasicVertex);
  glEnableVertexAttribArray(0);
  // Each pointer call also records the buffer bound at that moment, so vbo_ must be bound before
  // these.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BasicVertex, position)));
  glEnableVertexAttribArray(2);
  // Normalised: byte 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BasicVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BasicVertex, uv)));
  glBindVertexArray(0);
  return true;
}

void BasicDrawer::draw(const Mat4& viewProjection, unsigned mode, const BasicVertex* vertices, size_t count,
                       unsigned texture, Color tint) {
  if (count == 0) return;
  program_.use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.data());
  glUniform4f(color_, tint.r, tint.g, tint.b, tint.a);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  // The vertex array does not remember this binding, and the upload below needs it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store each draw: the driver need not wait for the previous draw to finish with it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(BasicVertex)), vertices, GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
  glBindVertexArray(0);
}

}  // namespace bl
