#pragma once
// Streams coloured, textured vertices built on the CPU each frame (particles,
// sprites, flares, debug lines) through one shader and one buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/render/gl_program.h"
#include "platform/render/material.h"

namespace bl {

struct BasicVertex {
  float position[3];
  uint8_t color[4];
  float uv[2];
};
BasicVertex makeBasicVertex(Vec3 position, Color color, Vec2 uv);

// Blending and depth writes for a blend mode (opaque writes depth, the others do not).
void applyBlend(BlendMode mode);

class BasicDrawer {
 public:
  BasicDrawer() = default;
  ~BasicDrawer();
  BasicDrawer(const BasicDrawer&) = delete;
  BasicDrawer& operator=(const BasicDrawer&) = delete;

  bool init(bool es, std::string& error);
  // mode is a GL primitive (triangles or lines); texture a GL texture name.
  void draw(const Mat4& viewProjection, unsigned mode, const BasicVertex* vertices, size_t count, unsigned texture,
            Color tint);

 private:
  GlProgram program_;
  int viewProjection_ = -1, color_ = -1, texture_ = -1;
  unsigned vao_ = 0, vbo_ = 0;
};

}  // namespace bl
