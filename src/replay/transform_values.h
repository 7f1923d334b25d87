#pragma once
// One recorded pose of the bus and of the camera, all in world values.
#include "platform/math/vec.h"

namespace busline {

struct TransformValues {
  bl::Vec3 position;     // bus
  bl::Vec3 rotation;     // bus Euler angles, deg
  bl::Vec3 camPosition;  // camera
  bl::Vec3 camRotation;  // camera Euler angles, deg
};

}  // namespace busline
