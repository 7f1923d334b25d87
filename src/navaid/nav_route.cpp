#include "navaid/nav_route.h"

#include <algorithm>

#include "content/city/city_geometry.h"

namespace busline {

namespace {

constexpr float kSearchBack = 5;    // m behind the last progress a bus may have rolled
constexpr float kSearchAhead = 40;  // m ahead searched in one frame

}  // namespace

ArrowAim aimArrow(const DrivePath& path, float progress, bl::Vec2 bus, const NavTarget& target, float lookAhead) {
  ArrowAim aim;
  aim.progress = progress;
  if (bl::distance(bus, target.point) <= lookAhead || path.empty()) {
    aim.heading = headingOf(target.point - bus);
    return aim;
  }
  aim.progress = path.nearest(bus, progress - kSearchBack, progress + kSearchAhead);
  const float ahead = std::min(aim.progress + lookAhead, path.length());
  bl::Vec2 toward = path.pointAt(ahead) - bus;
  // Standing on the path's end: follow the path's own direction.
  if (bl::length(toward) < 0.01f) toward = path.directionAt(ahead);
  aim.heading = headingOf(toward);
  return aim;
}

}  // namespace busline
