/*
 * Intersects rays with boxes and planes, giving hits in multiples of the ray direction's length.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>

namespace bl {

bool Bounds::intersectRay(const Ray& ray, float* distance) const {
  const Vec3 lo = min(), hi = max();
  // Starting at 0 rejects boxes wholly behind the origin.
  float tmin = 0.0f, tmax = kInfinity;
  for (int i = 0; i < 3; ++i) {
    const float o = ray.origin[i], d = ray.direction[i];
    // Parallel to these two faces, the ray can only hit if its origin lies between them.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[i] || o > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (distance) *distance = tmin;
  return true;
}

bool Plane::raycast(const Ray& ray, float& enter) const {
  const float vdot = dot(ray.direction, normal);
  const float ndot = -dot(ray.origin, normal) - distance;
  if (std::fabs(vdot) < 1e-12f) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  // An origin lying on the plane gives 0, which does not count as a hit.
  return enter > 0.0f;
}

}  // namespace bl
