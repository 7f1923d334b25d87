/*
 * Turns a list of positions into a flight, keeping their order and aiming each marker's rotation
 * along the vector from it to the focus.
 */
#include "content/city/camera_paths.h"

namespace busline {

CameraPath lookingPath(std::string name, const std::vector<bl::Vec3>& positions, bl::Vec3 focus,
                       float duration, bool loop) {
  CameraPath path;
  path.name = std::move(name);
  path.focus = focus;
  path.duration = duration;
  path.loop = loop;
  for (const bl::Vec3& p : positions) path.markers.push_back({p, bl::lookRotation(focus - p)});
  return path;
}

}  // namespace busline
