/*
 * Solves ray entry directly for three shapes centred on their own origin. rayPrimitive moves the
 * ray into the shape's space, picks the solver and turns the normal back to world axes. The
 * solvers measure t as a fraction of the ray, 0 at its start and 1 at its end, and reject a start
 * inside the shape.
 */
#include "platform/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace bl::physics_detail {
namespace {

// Clips the ray against the three pairs of faces, keeping the latest entry and the earliest exit.
// With half 1, start x -3 and d x 4, the x faces are met at 0.5 and 1, so t is 0.5 and the normal
// is -x.
bool rayBox(const btVector3& half, const btVector3& o, const btVector3& d, float& t, btVector3& n) {
  if (std::fabs(o.x()) < half.x() && std::fabs(o.y()) < half.y() && std::fabs(o.z()) < half.z()) return false;
  float enter = 0, leave = 1;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float inv = 1 / d[i];
    float t0 = (-half[i] - o[i]) * inv, t1 = (half[i] - o[i]) * inv;
    float s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = side;
  return true;
}

// Solves a*t^2 + 2*b*t + c = 0 for the nearer root. With radius 1, start x -3 and d x 4: a is 16,
// b -12, c 8 and disc 16, so t is (12 - 4) / 16 = 0.5.
bool raySphere(const btVector3& centre, float radius, const btVector3& o, const btVector3& d, float& t,
               btVector3& n) {
  btVector3 m = o - centre;
  float c = m.length2() - radius * radius;
  if (c < 0) return false;  // starts inside
  float a = d.length2();
  float b = m.dot(d);
  if (b > 0 || a <= 0) return false;
  float disc = b * b - a * c;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return false;
  n = (m + d * t).normalized();
  return true;
}

bool rayCapsule(int axis, float radius, float halfLength, const btVector3& o, const btVector3& d, float& t,
                btVector3& n) {
  auto insideAt = [&](const btVector3& p) {
    float h = std::clamp(p[axis], -halfLength, halfLength);
    btVector3 c(0, 0, 0);
    c[axis] = h;
    return (p - c).length2() < radius * radius;
  };
  if (insideAt(o)) return false;
  bool found = false;
  float best = 2;
  btVector3 bestNormal;
  // The side of the cylinder.
  btVector3 op = o, dp = d;
  // Without the axis component the endless cylinder becomes a circle; a ray along the axis leaves
  // a near 0, and then only the caps can be hit.
  op[axis] = 0;
  dp[axis] = 0;
  float a = dp.length2();
  if (a > 1e-12f) {
    float b = op.dot(dp), c = op.length2() - radius * radius;
    float disc = b * b - a * c;
    if (disc >= 0) {
      float tc = (-b - std::sqrt(disc)) / a;
      float along = o[axis] + d[axis] * tc;
      if (tc >= 0 && tc <= 1 && std::fabs(along) <= halfLength) {
        found = true;
        best = tc;
        bestNormal = (op + dp * tc).normalized();
      }
    }
  }
  // The two end caps.
  for (float s : {-1.0f, 1.0f}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = s * halfLength;
    float ts;
    btVector3 ns;
    // Whole spheres are tested: a ray from outside meets the capsule's surface before the half
    // sunk in the cylinder, so the smallest t is the entry.
    if (raySphere(centre, radius, o, d, ts, ns) && ts < best) {
      found = true;
      best = ts;
      bestNormal = ns;
    }
  }
  if (!found) return false;
  t = best;
  n = bestNormal;
  return true;
}

}  // namespace

bool rayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, bool& hit, float& fraction, btVector3& normal) {
  int type = shape.getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
    return false;
  btTransform toLocal = pose.inverse();
  btVector3 o = toLocal * from;
  // The pose only rotates and moves, so a fraction found here also holds along the world ray.
  btVector3 d = toLocal * to - o;
  float t = 0;
  btVector3 n;
  if (type == BOX_SHAPE_PROXYTYPE) {
    hit = rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, t, n);
  } else if (type == SPHERE_SHAPE_PROXYTYPE) {
    hit = raySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d, t, n);
  } else {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    hit = rayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), o, d, t, n);
  }
  if (hit) {
    fraction = t;
    normal = pose.getBasis() * n;
  }
  return true;
}

}  // namespace bl::physics_detail
