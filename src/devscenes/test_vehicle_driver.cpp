/*
 * Each physics step first reads the body's motion into the sampled fields, then writes steering
 * and torques to the wheels. The setters only store values, so a command takes effect at the next
 * step and holds until it is changed. Speed has to be measured before the drive torque, because
 * cruise control works from it.
 */
#include "devscenes/test_vehicle_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace bl {

void TestVehicleDriver::everyPhysicsStep() {
  RigidBody* body = object().getComponent<RigidBody>();
  Vec3 velocity = body ? body->velocity() : Vec3{};
  // The dot product keeps the sign, so reversing reads negative; 10 m/s forward gives 36 km/h.
  speed = dot(velocity, transform().forward()) * 3.6f;
  position = transform().position();
  eulerAngles = transform().eulerAngles();

  float drive = motorTorque;
  // Torque is proportional to the speed error: with the gain at 400, a target of 50 and a speed of
  // 45 ask for 2000 N*m, and going too fast asks for a negative torque. The absolute values keep
  // the clamp's bounds in order when motorTorque is negative.
  if (cruiseSpeed > 0)
    drive = std::clamp(cruiseGain * (cruiseSpeed - speed), -std::fabs(motorTorque), std::fabs(motorTorque));
  sidewaysSlip = 0;
  for (const Ref<WheelCollider>& w : frontWheels) {
    if (!w) continue;
    w->steerAngle = steerAngle;
    w->brakeTorque = brakeTorque;
    w->motorTorque = 0;
  }
  for (const Ref<WheelCollider>& w : rearWheels) {
    if (!w) continue;
    w->motorTorque = drive;
    w->brakeTorque = brakeTorque + handbrakeTorque;
    WheelHit hit;
    // Wheels without ground contact are left out, so the slip reads 0 when no rear wheel touches.
    if (w->getGroundHit(hit)) sidewaysSlip = std::max(sidewaysSlip, std::fabs(hit.sidewaysSlip));
  }
}

void TestVehicleDriver::describe(TypeBuilder<TestVehicleDriver>& t) {
  t.field("frontWheels", &TestVehicleDriver::frontWheels)
      .field("rearWheels", &TestVehicleDriver::rearWheels)
      .field("motorTorque", &TestVehicleDriver::motorTorque)
      .field("brakeTorque", &TestVehicleDriver::brakeTorque)
      .field("handbrakeTorque", &TestVehicleDriver::handbrakeTorque)
      .field("steerAngle", &TestVehicleDriver::steerAngle)
      .field("cruiseSpeed", &TestVehicleDriver::cruiseSpeed)
      .field("cruiseGain", &TestVehicleDriver::cruiseGain)
      .field("speed", &TestVehicleDriver::speed)
      .field("sidewaysSlip", &TestVehicleDriver::sidewaysSlip)
      .field("position", &TestVehicleDriver::position)
      .field("eulerAngles", &TestVehicleDriver::eulerAngles)
      .message("SetMotorTorque", &TestVehicleDriver::SetMotorTorque)
      .message("SetBrakeTorque", &TestVehicleDriver::SetBrakeTorque)
      .message("SetHandbrakeTorque", &TestVehicleDriver::SetHandbrakeTorque)
      .message("SetSteerAngle", &TestVehicleDriver::SetSteerAngle)
      .message("SetCruiseSpeed", &TestVehicleDriver::SetCruiseSpeed);
}

}  // namespace bl
