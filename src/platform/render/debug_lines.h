#pragma once
// Lines drawn over the scene for debugging (rays, paths, bounds). A line with
// no duration shows in the next drawn frame only.
#include <vector>

#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace bl {

class DebugLines {
 public:
  struct Line {
    Vec3 from, to;
    Color color;
    double until;  // s of game time; removed once the frame at this time has been drawn
  };

  void setTime(double now) { now_ = now; }
  void line(Vec3 from, Vec3 to, Color color = Color::white(), float seconds = 0);
  void ray(Vec3 origin, Vec3 direction, Color color = Color::white(), float seconds = 0);
  void box(const Bounds& box, Color color = Color::white(), float seconds = 0);
  const std::vector<Line>& lines() const { return lines_; }
  // Drops lines whose time is over (called after each frame).
  void expire(double now);
  void clear() { lines_.clear(); }

  bool enabled = true;

 private:
  std::vector<Line> lines_;
  double now_ = 0;
};

}  // namespace bl
