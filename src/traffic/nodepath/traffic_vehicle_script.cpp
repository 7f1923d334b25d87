/*
 * Moves a car each frame by ramping its speed, driving it along its present heading and then
 * turning it to face its node. StopVehicle only sets canMove, so a hold or release takes effect
 * through the ramp in everyFrame. tiltBody likewise only records a lean, which updateTilt carries
 * out over the following frames.
 */
#include "traffic/nodepath/traffic_vehicle_script.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "traffic/nodepath/traffic_path_node.h"
#include "traffic/nodepath/vehicle_collider_script.h"

namespace busline {

namespace {
constexpr float kWheelSpin = 70.0f;  // degrees per second per m/s of speed
}

bool TrafficVehicleScript::heldBySensor() {
  if (!sensorLooked_) {
    sensor_ = object().getComponentInChildren<VehicleColliderScript>(true);
    // Set even when no sensor was found, so a car without one is searched once and never counts as
    // held.
    sensorLooked_ = true;
  }
  return sensor_ && sensor_->isHolding();
}

void TrafficVehicleScript::StopVehicle(bool flag) {
  // A light turning green must not release a car whose own sensor still sees one ahead.
  if (flag && heldBySensor()) return;
  canMove = flag;
}

void TrafficVehicleScript::tiltBody(float degrees, float seconds) {
  bl::Transform* body = transform().child(0);
  if (!body) return;
  // Starts from the present angle, so a new lean can interrupt an old one. Folding 350 to -10
  // makes a lean to 5 cover 15 degrees instead of 345.
  tiltFrom_ = bl::deltaAngle(0, body->localEulerAngles().z);
  tiltTo_ = degrees;
  tiltElapsed_ = 0;
  // Keeps the division in updateTilt away from zero when seconds is 0.
  tiltSeconds_ = std::max(seconds, 1e-3f);
}

void TrafficVehicleScript::updateTilt(float dt) {
  if (tiltElapsed_ >= tiltSeconds_) return;
  bl::Transform* body = transform().child(0);
  if (!body) return;
  tiltElapsed_ = std::min(tiltElapsed_ + dt, tiltSeconds_);
  bl::Vec3 e = body->localEulerAngles();
  e.z = bl::lerp(tiltFrom_, tiltTo_, tiltElapsed_ / tiltSeconds_);
  body->setLocalEulerAngles(e);
}

void TrafficVehicleScript::everyFrame() {
  if (!m_pathNode) {
    speed_ = 0;
    return;
  }
  const float dt = engine().time().deltaTime();
  // Runs before the speed check, so a car held at a light still finishes its lean.
  updateTilt(dt);
  // The clamps below keep speed_ from overshooting: at the default rates, 0 to 8 m/s takes 3.2 s
  // and stopping from 8 about 1.1 s, or some 4.6 m of road.
  const float wanted = canMove ? moveSpeed : 0.0f;
  if (wanted > speed_) {
    speed_ = acceleration > 0 ? std::min(wanted, speed_ + acceleration * dt) : wanted;
  } else {
    speed_ = braking > 0 ? std::max(wanted, speed_ - braking * dt) : wanted;
  }
  if (speed_ <= 0) return;
  transform().translate(bl::Vec3::forward() * (speed_ * dt));
  const bl::Vec3 target = m_pathNode->transform().position();
  // Within a millimetre of the node there is no usable direction, so the heading stays.
  if (bl::sqrLength(target - transform().position()) > 1e-6f) transform().lookAt(target);
  const float spin = kWheelSpin * dt * speed_;
  for (const bl::Ref<bl::Object>& wheel : wheels) {
    if (wheel) wheel->transform().rotate(bl::Vec3::right(), spin);
  }
}

void TrafficVehicleScript::describe(bl::TypeBuilder<TrafficVehicleScript>& t) {
  t.field("m_pathNode", &TrafficVehicleScript::m_pathNode)
      .field("moveSpeed", &TrafficVehicleScript::moveSpeed)
      .field("wheels", &TrafficVehicleScript::wheels)
      .field("canMove", &TrafficVehicleScript::canMove)
      .field("acceleration", &TrafficVehicleScript::acceleration)
      .field("braking", &TrafficVehicleScript::braking)
      .message("StopVehicle", &TrafficVehicleScript::StopVehicle);
}

}  // namespace busline
