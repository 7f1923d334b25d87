/*
 * Keeps coloured line segments with an end time on the game clock: ray() and box() break down into
 * line(), and expire() moves the clock and drops what is over.
 */
#include "platform/render/debug_lines.h"

#include <algorithm>

namespace bl {

void DebugLines::line(Vec3 from, Vec3 to, Color color, float seconds) {
  if (!enabled) return;
  lines_.push_back({from, to, color, now_ + std::max(0.0f, seconds)});
}

void DebugLines::ray(Vec3 origin, Vec3 direction, Color color, float seconds) {
  line(origin, origin + direction, color, seconds);
}

void DebugLines::box(const Bounds& b, Color color, float seconds) {
  const Vec3 lo = b.min(), hi = b.max();
  auto corner = [&](int i) { return Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  for (int i = 0; i < 8; ++i) {
    for (int axis = 1; axis < 8; axis <<= 1) {
      // Only from the end whose bit is clear, so each of the 12 edges comes once, such as corner 1
      // to corner 3.
      if (!(i & axis)) line(corner(i), corner(i | axis), color, seconds);
    }
  }
}

void DebugLines::expire(double now) {
  now_ = now;
  std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
}

}  // namespace bl
