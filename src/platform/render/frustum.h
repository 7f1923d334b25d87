#pragma once
// View frustum planes for culling, and world bounds of transformed boxes.
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"

namespace bl {

struct Frustum {
  Plane planes[6];  // normals point inwards: left, right, bottom, top, near, far

  // From an OpenGL-style view-projection matrix (clip z from -w to w).
  static Frustum fromViewProjection(const Mat4& viewProjection);
  // False only when the box lies wholly outside one plane (may keep a few boxes that are not visible).
  bool intersects(const Bounds& box) const;
  bool contains(Vec3 point) const;
};

// The axis-aligned box around `local` after an affine transform.
Bounds transformBounds(const Bounds& local, const Mat4& transform);

}  // namespace bl
