#include "navaid/nav_route.h"

#include "content/city/city_geometry.h"

namespace busline {

namespace {

constexpr float kSearchBack = 5;    // m behind the last progress a bus may have rolled
constexpr float kSearchAhead = 40;  // m ahead searched in one frame

}  // namespace

ArrowAim aimArrow(const DrivePath& path, float progress, bl::Vec2 bus, const NavTarget& target,
                  float lookAhead) {
  ArrowAim aim;
  aim.progress = progress;
  if (path.empty()) {
    aim.heading = headingOf(target.point - bus);
    return aim;
  }
  aim.progress = path.nearest(bus, progress - kSearchBack, progress + kSearchAhead);
  // Near by the route, not as the crow flies: a route may come back past its target's side.
  if (path.length() - aim.progress <= lookAhead) {
    aim.heading = headingOf(target.point - bus);
    return aim;
  }
  bl::Vec2 toward = path.pointAt(aim.progress + lookAhead) - bus;
  // Standing on the point looked at: follow the path's own direction.
  if (bl::length(toward) < 0.01f) toward = path.directionAt(aim.progress + lookAhead);
  aim.heading = headingOf(toward);
  return aim;
}

}  // namespace busline
