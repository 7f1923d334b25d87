#pragma once
// The driving camera rig: a root object that follows the bus (the object
// tagged "Car") and carries the main camera. It steps through its placements
// in a ring; a placement either rides rigidly with the bus or trails it,
// turning towards the direction of travel, and may shake on ground whose tag
// is `cameraShakeTag`, the more the faster the bus goes.
//
// Static placements are updated every frame, trailing ones after every frame,
// once the bus has moved.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "vehicle/cameras/camera_position.h"

namespace busline {

class CarCam : public bl::Component {
 public:
  std::vector<CameraPosition> cameraPositions;  // in switching order; at least one
  std::string cameraAxisName = "Camera";        // input button that switches placements
  std::string cameraShakeTag;                   // tag of the ground that shakes the camera
  float cameraShakeMaxSpeed = 30;               // m/s at which the shake reaches full amplitude
  int camIndex = 0;                             // current placement

  // The next placement in the ring, with its camera rotation offset. A switch by
  // the rig's own button and a call from elsewhere in the same frame count once,
  // since one key press can reach both.
  void ChangeCamera();

  // The bus stands on shaking ground (kept while the ground ray hits nothing).
  bool shaking() const { return isShaking; }

  void onFirstFrame() override;
  void everyFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<CarCam>& t);

 private:
  // The current placement, or nullptr (reported once) when there is none.
  const CameraPosition* current();
  // Looks for the bus again while there is none; false without one.
  bool findBus();
  void switchToNext();
  bl::Vec2 shakeOffset(const CameraPosition& p) const;
  float busSpeed() const;
  void updateShakingGround(const CameraPosition& p);
  void reportOnce(const std::string& problem);

  bl::Ref<bl::Object> carCam;
  bl::Ref<bl::Object> car;
  bl::Ref<bl::RigidBody> carPhysics;
  bool isShaking = false;

  int64_t buttonSwitchFrame_ = -1;  // frame of the last switch by the rig's own button
  int64_t calledSwitchFrame_ = -1;  // frame of the last ChangeCamera() from elsewhere
  std::set<std::string> reported_;
};

}  // namespace busline
