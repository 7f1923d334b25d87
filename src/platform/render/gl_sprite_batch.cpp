/*
 * Turns 2D quads into triangles and draws those that share a texture and clip rectangle with one
 * call. begin() sets the GL state and clears the counters, drawQuad() gathers vertices, and
 * flush() draws them under a pixel projection when the texture changes, a clip is set or end() is
 * called.
 */
#include "platform/render/gl_sprite_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace bl {

void GlSpriteBatch::begin(PixelSize size) {
  size_ = size;
  vertices_.clear();
  texture_.reset();
  hasTexture_ = false;
  drawCalls_ = 0;
  quads_ = 0;
  area_ = 0;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size.width, size.height);
  applyBlend(BlendMode::Alpha);
}

void GlSpriteBatch::end() {
  flush();
  glDisable(GL_SCISSOR_TEST);
  texture_.reset();
}

double GlSpriteBatch::coverage() const {
  const double screen = static_cast<double>(size_.width) * size_.height;
  return screen > 0 ? area_ / screen : 0;
}

void GlSpriteBatch::drawQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color,
                             const std::shared_ptr<Texture>& texture) {
  // Blended by alpha, a quad of no alpha leaves every pixel as it was; on a software
  // renderer each of its pixels would still be read, shaded and written.
  if (color.a <= 0) return;
  ++quads_;
  // Half the cross product of the diagonals: a 10 by 4 rectangle has (10, 4) and (-10, 4), so 80 /
  // 2 = 40 pixels.
  area_ += std::abs(cross(corners[2] - corners[0], corners[3] - corners[1])) * 0.5;
  if (!hasTexture_ || texture != texture_) {
    flush();
    texture_ = texture;
    hasTexture_ = true;
  }
  auto v = [&](int i) { return makeBasicVertex(toVec3(corners[i]), color, uv[i]); };
  vertices_.insert(vertices_.end(), {v(0), v(1), v(2), v(0), v(2), v(3)});
}

void GlSpriteBatch::setClipRect(std::optional<Rect> rect) {
  // Quads gathered so far belong to the old clip and must be drawn before it changes.
  flush();
  if (!rect) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Rounded outwards so partly covered pixels stay visible: x 1.5 with width 2 becomes 1 to 4.
  const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
  const int x1 = static_cast<int>(std::ceil(rect->x + rect->width)), y1 = static_cast<int>(std::ceil(rect->y + rect->height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlSpriteBatch::flush() {
  if (vertices_.empty()) return;
  const Mat4 projection = Mat4::ortho(0, static_cast<float>(size_.width), 0, static_cast<float>(size_.height), -1, 1);
  drawer_.draw(projection, GL_TRIANGLES, vertices_.data(), vertices_.size(), cache_.texture(texture_),
               Color::white());
  vertices_.clear();
  ++drawCalls_;
}

}  // namespace bl
