#pragma once
// Registers the driving camera components: CarCam, CamFollow,
// CamSmoothFollowScript and CameraShakeScript.
namespace bl {
class Engine;
}

namespace busline {

void registerCameraTypes(bl::Engine& engine);

}  // namespace busline
