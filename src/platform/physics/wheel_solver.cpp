#include "platform/physics/wheel_solver.h"

#include <algorithm>
#include <cmath>

namespace bl::physics_detail {
namespace {

// Root search for the longitudinal force: false position (Illinois), then stop.
constexpr int kRootSteps = 12;
// Share of a held wheel's offset from its anchor that is pulled back each step.
constexpr float kHoldCorrection = 0.2f;

float towardsZero(float v, float maxDelta) {
  if (v > maxDelta) return v - maxDelta;
  if (v < -maxDelta) return v + maxDelta;
  return 0;
}

float square(float v) {
  return v * v;
}

struct TyreForce {
  float longitudinal = 0;
  float lateral = 0;
};

// Both curves at once: the slip ratio and slip angle are each measured against
// their curve's peak, and the combined slip decides how much of each curve the
// tyre gives. A wheel locked in a skid therefore loses its sideways grip too.
struct SlipModel {
  const TyreInput& in;
  float slipSpeed;
  float lateralSlip;  // m/s
  float xs;           // slip angle over the sideways curve's peak slip

  SlipModel(const TyreInput& input, float speed, float lateral)
      : in(input), slipSpeed(speed), lateralSlip(lateral) {
    xs = std::atan2(std::fabs(lateral), speed) / in.sideways->extremumSlip;
  }
  TyreForce force(float longitudinalSlip) const {
    float xl = longitudinalSlip / slipSpeed / in.forward->extremumSlip;
    float combined = std::sqrt(xl * xl + xs * xs);
    if (combined < 1e-9f) return {};
    TyreForce f;
    f.longitudinal = in.load * in.forward->evaluate(combined * in.forward->extremumSlip) * (xl / combined);
    float lateral = in.load * in.sideways->evaluate(combined * in.sideways->extremumSlip) * (xs / combined);
    f.lateral = lateralSlip > 0 ? -lateral : lateral;
    return f;
  }
};

}  // namespace

float freeSpin(float spin, float inertia, float motorTorque, float brakeTorque, float dampingRate, float dt) {
  inertia = std::max(inertia, 1e-4f);
  float driven = spin + dt / inertia * (motorTorque - dampingRate * spin);
  return towardsZero(driven, std::max(brakeTorque, 0.0f) * dt / inertia);
}

TyreOutput solveTyre(const TyreInput& in) {
  TyreOutput out;
  const float dt = in.dt;
  const float vl = in.longitudinalSpeed, vs = in.lateralSpeed;
  const float vlNext = vl + in.longitudinalGravity * dt;
  const float vsNext = vs + in.lateralGravity * dt;
  const float load = std::max(in.load, 0.0f);
  const float massL = std::max(in.longitudinalMass, 1e-3f), massS = std::max(in.lateralMass, 1e-3f);
  const float inertia = std::max(in.inertia, 1e-4f), radius = std::max(in.radius, 1e-3f);
  out.sidewaysSlip = vs;

  if (load <= 0) {
    out.spin = freeSpin(in.spin, inertia, in.motorTorque, in.brakeTorque, in.dampingRate, dt);
    out.forwardSlip = out.spin * radius - vl;
    return out;
  }
  const float peakL = load * in.forward->peak(), peakS = load * in.sideways->peak();

  // A braked wheel at rest holds its contact point with static friction, up to the tyre's peak grip.
  bool braked = in.brakeTorque > 0 && in.brakeTorque >= std::fabs(in.motorTorque);
  bool slow = std::fabs(vl) < in.holdSpeed && std::fabs(vs) < in.holdSpeed &&
              std::fabs(in.spin * radius) < in.holdSpeed;
  if (braked && (in.holding || slow) && peakL > 0 && peakS > 0) {
    float fl = massL * (-kHoldCorrection * in.anchorLongitudinal / dt - vlNext) / dt;
    float fs = massS * (-kHoldCorrection * in.anchorLateral / dt - vsNext) / dt;
    if (square(fl / peakL) + square(fs / peakS) <= 1) {
      out.longitudinalForce = fl;
      out.lateralForce = fs;
      out.spin = 0;
      out.forwardSlip = -vl;
      out.holding = true;
      return out;
    }
  }

  const float slipSpeed = std::max(std::fabs(vl), std::max(in.minSlipSpeed, 1e-3f));
  const float driven = in.spin + dt / inertia * (in.motorTorque - in.dampingRate * in.spin);
  // Rolling resistance works on the spin as a brake does, but only while loaded, and it never holds
  // the ground the way a set brake does.
  const float rollingTorque = std::max(in.rollingResistance, 0.0f) * load * radius;
  const float brakeWindow = (std::max(in.brakeTorque, 0.0f) + rollingTorque) * dt / inertia;
  // Slip (wheel surface minus ground, m/s) and spin at the end of the step if the tyre pushes with F.
  auto slipAfter = [&](float force, float& spin) {
    spin = towardsZero(driven - force * radius * dt / inertia, brakeWindow);
    return spin * radius - (vlNext + force * dt / massL);
  };

  // The force that leaves no slip: solve the linear pieces of slipAfter(F) = 0.
  const float compliance = dt * (radius * radius / inertia + 1 / massL);
  float stick = -vlNext * massL / dt;  // wheel held by its brake
  float turningForward = ((driven - brakeWindow) * radius - vlNext) / compliance;
  float turningBackward = ((driven + brakeWindow) * radius - vlNext) / compliance;
  if (driven - turningForward * radius * dt / inertia > brakeWindow) {
    stick = turningForward;
  } else if (driven - turningBackward * radius * dt / inertia < -brakeWindow) {
    stick = turningBackward;
  }

  // The tyre force lies between 0 and the sticking force, where it equals what the
  // curve gives for the slip it leaves: excess(F) = F - curve(slipAfter(F)) changes sign there.
  SlipModel model(in, slipSpeed, vs);
  float spin = 0;
  auto excess = [&](float force) { return force - model.force(slipAfter(force, spin)).longitudinal; };
  float a = 0, b = stick;
  float ea = excess(a), eb = stick;  // excess(stick) = stick: no slip, no curve force
  float fl = stick;
  if (stick != 0 && ea != 0) {
    int side = 0;
    for (int i = 0; i < kRootSteps; ++i) {
      fl = (a * eb - b * ea) / (eb - ea);
      float e = excess(fl);
      if (std::fabs(e) <= 1e-4f * std::fabs(stick) + 0.5f) break;
      if ((e > 0) == (eb > 0)) {
        b = fl;
        eb = e;
        if (side == -1) ea *= 0.5f;
        side = -1;
      } else {
        a = fl;
        ea = e;
        if (side == 1) eb *= 0.5f;
        side = 1;
      }
    }
  } else if (stick != 0) {
    fl = 0;
  }
  float slip = slipAfter(fl, spin);
  float fs = model.force(slip).lateral;
  float lateralStick = -vsNext * massS / dt;
  fs = lateralStick >= 0 ? std::clamp(fs, 0.0f, lateralStick) : std::clamp(fs, lateralStick, 0.0f);

  // Friction circle (an ellipse when the curves' peaks differ), scaled by the load.
  float usage = square(fl / peakL) + square(fs / peakS);
  if (usage > 1) {
    float scale = 1 / std::sqrt(usage);
    fl *= scale;
    fs *= scale;
    slip = slipAfter(fl, spin);
  }
  out.longitudinalForce = fl;
  out.lateralForce = fs;
  out.spin = spin;
  out.forwardSlip = slip;
  return out;
}

}  // namespace bl::physics_detail
