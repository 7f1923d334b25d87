/*
 * Stores the model's rest rotation at the first frame and rebuilds z from it afterwards, so the
 * turn cannot build up from frame to frame.
 */
#include "vehicle/input/steering_wheel_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void SteeringWheelScript::onFirstFrame() {
  origionalRotation = transform().localEulerAngles();
}

void SteeringWheelScript::everyFrame() {
  const bl::WheelCollider* steered = wheel.get();
  if (!steered) {
    if (!reported_) {
      reported_ = true;
      engine().log().error("SteeringWheelScript on '" + object().path() + "': 'wheel' is not set or is gone");
    }
    return;
  }
  const bl::Vec3 now = transform().localEulerAngles();
  // x and y are read afresh and written back unchanged. Rest 10, steer angle 13 and multiplier 2
  // give z = 36.
  transform().setLocalEulerAngles(
      {now.x, now.y, origionalRotation.z + steered->steerAngle * multiplierValue});
}

void SteeringWheelScript::describe(bl::TypeBuilder<SteeringWheelScript>& t) {
  t.field("wheel", &SteeringWheelScript::wheel)
      .field("multiplierValue", &SteeringWheelScript::multiplierValue);
}

}  // namespace busline
