#pragma once
// What the navigation aid points at and how: the level's next gate, else the
// stop or bay of its current spot, and the heading of the arrow that leads the
// bus along the planned route to it (plan view: Vec2 = world x, z).
#include <optional>

#include "autopilot/drive_path.h"
#include "platform/math/vec.h"

namespace busline {

struct NavTarget {
  enum class Kind { Gate, Bay };
  Kind kind = Kind::Gate;
  bl::Vec2 point;  // m, the gate's middle or the bay's middle
  bool operator==(const NavTarget& o) const { return kind == o.kind && point == o.point; }
};

struct ArrowAim {
  float heading = 0;   // deg about y, 0 = +z, 90 = +x
  float progress = 0;  // m along the path of the point nearest the bus
};

// Where the arrow points: a point `lookAhead` metres on along the path from
// the point nearest the bus (searched onwards from `progress`), or straight
// at the target once the route left to it is that short. An empty path points at the target.
ArrowAim aimArrow(const DrivePath& path, float progress, bl::Vec2 bus, const NavTarget& target,
                  float lookAhead);

}  // namespace busline
