/*
 * Adds the driving camera components, and the occluder set that CarCam searches the scene for, to
 * the engine's type registry, each under its class name.
 */
#include "vehicle/cameras/camera_types.h"

#include "platform/core/engine.h"
#include "vehicle/cameras/cam_follow.h"
#include "vehicle/cameras/cam_smooth_follow_script.h"
#include "vehicle/cameras/camera_occluders.h"
#include "vehicle/cameras/camera_shake_script.h"
#include "vehicle/cameras/car_cam.h"

namespace busline {

void registerCameraTypes(bl::Engine& engine) {
  engine.types().add<CarCam>("CarCam");
  engine.types().add<CamFollow>("CamFollow");
  engine.types().add<CamSmoothFollowScript>("CamSmoothFollowScript");
  engine.types().add<CameraShakeScript>("CameraShakeScript");
  engine.types().add<CameraOccluders>("CameraOccluders");
}

}  // namespace busline
