#pragma once
// Private: the tyre of one wheel for one physics step, as plain numbers so that
// it can be tested on its own. Directions are the contact frame's: longitudinal
// along the rolling direction, lateral to the wheel's right.
//
// The longitudinal force is solved implicitly with the wheel's spin: the force
// F is the one that the forward curve gives for the slip that F itself leaves
// at the end of the step (wheel and body both respond to it). That keeps a
// light wheel stable at 50 steps a second and makes brake and motor torque mean
// what they say. No force ever exceeds what would stop the sliding within the
// step, so nothing overshoots at low speed.
#include "platform/physics/wheel_friction.h"

namespace bl::physics_detail {

struct TyreInput {
  float dt = 0.02f;               // s
  float load = 0;                 // N, suspension force
  float longitudinalSpeed = 0;    // m/s, contact patch over the ground along the rolling direction
  float lateralSpeed = 0;         // m/s, to the right
  float longitudinalGravity = 0;  // m/s^2 that gravity adds along the rolling direction this step
  float lateralGravity = 0;       // m/s^2 to the right
  float longitudinalMass = 0;     // kg of the vehicle the tyre moves along its rolling direction
  float lateralMass = 0;          // kg, sideways
  float spin = 0;                 // rad/s
  float inertia = 1;              // kg*m^2
  float radius = 0.5f;            // m
  float motorTorque = 0;          // N*m
  float brakeTorque = 0;          // N*m, >= 0
  float rollingResistance = 0;    // force against rolling per newton of load, >= 0
  float dampingRate = 0;          // N*m*s
  float minSlipSpeed = 1.0f;      // m/s, smallest speed that slip ratio and angle are measured against
  float holdSpeed = 0.2f;         // m/s
  const WheelFrictionCurve* forward = nullptr;
  const WheelFrictionCurve* sideways = nullptr;
  bool holding = false;          // the wheel held the ground in the last step
  float anchorLongitudinal = 0;  // m, contact point minus the held point
  float anchorLateral = 0;       // m
};

struct TyreOutput {
  float longitudinalForce = 0;  // N on the vehicle along the rolling direction
  float lateralForce = 0;       // N to the right
  float spin = 0;               // rad/s at the end of the step
  float forwardSlip = 0;        // m/s, wheel surface speed minus ground speed
  float sidewaysSlip = 0;       // m/s
  bool holding = false;
};

TyreOutput solveTyre(const TyreInput& in);

// The spin of a wheel off the ground after one step.
float freeSpin(float spin, float inertia, float motorTorque, float brakeTorque, float dampingRate, float dt);

}  // namespace bl::physics_detail
