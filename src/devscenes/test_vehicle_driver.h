#pragma once
// Drives a vehicle on wheel colliders from plain values, so that the physics
// test ground can be driven by tests and by headless scripts ("message"
// actions: SetMotorTorque, SetBrakeTorque, SetHandbrakeTorque, SetSteerAngle,
// SetCruiseSpeed). Also reports what a script may sample.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace bl {

class RigidBody;
class WheelCollider;

class TestVehicleDriver : public Component {
 public:
  std::vector<Ref<WheelCollider>> frontWheels;  // steered and braked
  std::vector<Ref<WheelCollider>> rearWheels;   // driven, braked and hand-braked
  float motorTorque = 0;      // N*m on each rear wheel (with cruise speed set: the most it may use)
  float brakeTorque = 0;      // N*m on every wheel
  float handbrakeTorque = 0;  // N*m on each rear wheel, added to the brake
  float steerAngle = 0;       // degrees, positive steers right
  float cruiseSpeed = 0;      // km/h; above 0 the motor torque is regulated to hold this speed
  float cruiseGain = 400;     // N*m per km/h of speed error

  // Written every physics step, for scripts to sample.
  float speed = 0;         // km/h, along the vehicle's forward axis (negative reversing)
  float sidewaysSlip = 0;  // m/s, largest sideways slip of the rear wheels (absolute)
  Vec3 position;           // world
  Vec3 eulerAngles;        // degrees

  void SetMotorTorque(float torque) { motorTorque = torque; }
  void SetBrakeTorque(float torque) { brakeTorque = torque; }
  void SetHandbrakeTorque(float torque) { handbrakeTorque = torque; }
  void SetSteerAngle(float degrees) { steerAngle = degrees; }
  void SetCruiseSpeed(float kmh) { cruiseSpeed = kmh; }

  void everyPhysicsStep() override;

  static void describe(TypeBuilder<TestVehicleDriver>& t);
};

}  // namespace bl
