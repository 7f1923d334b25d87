#pragma once
// Turns a 3D steering wheel model with a wheel collider's steer angle: every
// frame the model's local Euler z is its rest angle plus the steer angle
// times `multiplierValue`.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"
#include "platform/physics/wheel_collider.h"

namespace busline {

class SteeringWheelScript : public bl::Component {
 public:
  bl::Ref<bl::WheelCollider> wheel;  // a steered wheel
  float multiplierValue = 2;         // model degrees per degree of steer angle

  void onFirstFrame() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<SteeringWheelScript>& t);

 private:
  bl::Vec3 origionalRotation{0, 0, 0};  // local Euler angles at the first frame, degrees
  bool reported_ = false;
};

}  // namespace busline
