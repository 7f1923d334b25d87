#pragma once
// Camera flights over the city for the menu's fly-over and the levels' opening
// shots: each path is a list of markers whose rotation looks at the path's focus.
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace busline {

struct CameraMarker {
  bl::Vec3 position;
  bl::Quat rotation;
};

struct CameraPath {
  std::string name;
  std::vector<CameraMarker> markers;
  bl::Vec3 focus;
  float duration = 10;  // s, a comfortable running time for the whole path
  bool loop = false;    // the fly-over closes back on its first marker
};

// A path whose markers all look at `focus`.
CameraPath lookingPath(std::string name, const std::vector<bl::Vec3>& positions, bl::Vec3 focus,
                       float duration, bool loop);

}  // namespace busline
