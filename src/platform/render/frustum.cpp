/*
 * Takes the six clip planes out of a view-projection matrix and tests boxes and points against
 * them; transformBounds() gives the world boxes for such tests.
 */
#include "platform/render/frustum.h"

#include <cmath>

namespace bl {

Frustum Frustum::fromViewProjection(const Mat4& m) {
  const Vec4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
  // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are the left and right planes; y
  // and z likewise.
  const Vec4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    const Vec3 n = toVec3(rows[i]);
    const float len = length(n);
    f.planes[i] = len > 0 ? Plane{n / len, rows[i].w / len} : Plane{Vec3::up(), 0};
  }
  return f;
}

bool Frustum::intersects(const Bounds& box) const {
  for (const Plane& p : planes) {
    // The box's half size along the normal: extents (1, 2, 3) and normal (0, 1, 0) give 2.
    const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                        std::fabs(p.normal.z) * box.extents.z;
    if (p.signedDistance(box.center) < -reach) return false;
  }
  return true;
}

bool Frustum::contains(Vec3 point) const {
  for (const Plane& p : planes) {
    if (p.signedDistance(point) < 0) return false;
  }
  return true;
}

Bounds transformBounds(const Bounds& local, const Mat4& m) {
  Vec3 extents;
  for (int row = 0; row < 3; ++row) {
    // Absolute values keep extents positive under rotation and mirroring.
    extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                   std::fabs(m(row, 2)) * local.extents.z;
  }
  return {m.transformPoint3x4(local.center), extents};
}

}  // namespace bl
