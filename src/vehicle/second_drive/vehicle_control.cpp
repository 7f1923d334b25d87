/*
 * Drives a four-wheeled vehicle by writing torques and steer angles to its wheel colliders. The
 * first frame checks gears and wheels before it sets usable_, and without that flag everyFrame
 * does nothing. A frame then steers, measures speed and rpm, handles the ignition, applies drive
 * and finally shifts, so a new gear reaches the torque one frame later.
 */
#include "vehicle/second_drive/vehicle_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/math/vec.h"
#include "platform/physics/rigid_body.h"

namespace busline {

namespace {

constexpr float kVehicleControlSkidSlip = 10;  // m/s sideways on the right rear wheel

// The vehicle's own "COM" below it, found at any depth: another vehicle's must never be taken.
bl::Object* vehicleControlCom(bl::Transform& root) {
  // Depth first in child order: the first match wins, and the root's own name is not tested.
  for (bl::Transform* child : root.children()) {
    if (child->object().name() == "COM") return &child->object();
    if (bl::Object* deeper = vehicleControlCom(*child)) return deeper;
  }
  return nullptr;
}

}  // namespace

void VehicleControl::describe(bl::TypeBuilder<VehicleControl>& t) {
  t.field("bhp", &VehicleControl::bhp)
      .field("torque", &VehicleControl::torque)
      .field("brakeTorque", &VehicleControl::brakeTorque)
      .field("gearRatio", &VehicleControl::gearRatio)
      .field("currentGear", &VehicleControl::currentGear)
      .field("ignP1", &VehicleControl::ignP1)
      .field("IgnP2", &VehicleControl::IgnP2)
      .field("IgnBeep", &VehicleControl::IgnBeep)
      .field("IgnMain", &VehicleControl::IgnMain)
      .field("idleSound", &VehicleControl::idleSound)
      .field("turboSound", &VehicleControl::turboSound)
      .field("FL", &VehicleControl::FL)
      .field("FR", &VehicleControl::FR)
      .field("RL", &VehicleControl::RL)
      .field("RR", &VehicleControl::RR)
      .field("currentSpeed", &VehicleControl::currentSpeed)
      .field("maxSpeed", &VehicleControl::maxSpeed)
      .field("maxRevSpeed", &VehicleControl::maxRevSpeed)
      .field("SteerAngle", &VehicleControl::SteerAngle)
      .field("engineIsOn", &VehicleControl::engineIsOn)
      .field("isManual", &VehicleControl::isManual)
      .field("engineRPM", &VehicleControl::engineRPM)
      .field("gearUpRPM", &VehicleControl::gearUpRPM)
      .field("gearDownRPM", &VehicleControl::gearDownRPM)
      .field("skidAudio", &VehicleControl::skidAudio);
}

float VehicleControl::steeringLock(float speedKmh) {
  // 50 km/h gives 8 degrees. Without the branch the lock would reach 0 at 130 km/h and then steer
  // the wrong way.
  return speedKmh < 100 ? 13 - speedKmh / 10 : 2;
}

float VehicleControl::turboPitch(float rpm, float gearUpRpm) {
  // Written as a negation so that NaN is caught along with zero and negative values, before the
  // division.
  if (!(gearUpRpm > 0)) return 0.5f;
  return std::min(std::abs(rpm / gearUpRpm) + 0.5f, 2.0f);
}

bl::AudioSource* VehicleControl::source(const bl::Ref<bl::Object>& holder) const {
  return holder ? holder->getComponent<bl::AudioSource>() : nullptr;
}

void VehicleControl::onFirstFrame() {
  const std::string where = "VehicleControl on '" + object().name() + "'";
  if (gearRatio.empty()) {
    engine().log().error(where + ": gearRatio is empty; the vehicle cannot be driven");
    setEnabled(false);
    return;
  }
  // ratio() indexes gearRatio without a check of its own, so currentGear must be in range from
  // here on; both shift methods keep it there.
  if (currentGear < 0 || currentGear >= static_cast<int>(gearRatio.size())) {
    engine().log().error(where + ": currentGear " + std::to_string(currentGear) + " is not one of the " +
                         std::to_string(gearRatio.size()) + " gears");
    setEnabled(false);
    return;
  }
  if (!FL || !FR || !RL || !RR) {
    engine().log().error(where + ": FL, FR, RL and RR must all be wheel colliders");
    setEnabled(false);
    return;
  }
  usable_ = true;
  com_ = vehicleControlCom(transform());
  auto* body = object().getComponent<bl::RigidBody>();
  if (com_ && body) {
    // The offset is multiplied by the vehicle's scale axis by axis: 0.5 at scale 2 becomes 1.
    const bl::Vec3 local = com_->transform().localPosition();
    const bl::Vec3 scale = transform().localScale();
    body->setCenterOfMass({local.x * scale.x, local.y * scale.y, local.z * scale.z});
  }
}

void VehicleControl::everyFrame() {
  if (!usable_) return;
  bl::Input* input = engine().system<bl::Input>();
  auto axis = [input](const char* name) { return input ? input->axis(name) : 0.0f; };
  auto keyDown = [input](const char* name) { return input && input->keyDown(name); };

  // Uses the speed measured in the previous frame, as currentSpeed is only updated below.
  SteerAngle = steeringLock(currentSpeed);
  FL->steerAngle = SteerAngle * axis("Horizontal");
  FR->steerAngle = SteerAngle * axis("Horizontal");

  auto* body = object().getComponent<bl::RigidBody>();
  currentSpeed = body ? bl::length(body->velocity()) * 3.6f : 0;
  // Mean rear wheel speed through the current gear: 300 and 340 rpm at ratio 4 give 1280. The sign
  // follows the wheels' direction.
  engineRPM = (RL->rpm() + RR->rpm()) * 0.5f * ratio();

  if (keyDown("i")) turnKey();

  bl::AudioSource* idle = source(idleSound);
  if (engineIsOn) {
    torque = ratio() * static_cast<float>(bhp);
    // Started once and left looping: restarting it every frame would stutter.
    if (idle && !idle->isPlaying()) idle->play();
    drive(axis("Vertical"));
  } else {
    torque = 0;
    if (idle && idle->isPlaying()) idle->stop();
  }

  if (keyDown("m")) {
    isManual = true;
    manualStep(keyDown("a"), keyDown("z"));
  } else if (keyDown("n")) {
    isManual = false;
    automaticStep();
  } else if (isManual) {
    manualStep(keyDown("a"), keyDown("z"));
  } else {
    automaticStep();
  }

  // Has to follow drive(), which writes the same brake torques and would otherwise cancel the
  // handbrake.
  if (input && input->button("Jump")) {
    for (bl::WheelCollider* wheel : {FL.get(), FR.get(), RL.get(), RR.get()}) {
      wheel->brakeTorque = static_cast<float>(brakeTorque);
    }
  }

  if (skidAudio) {
    bl::WheelHit hit;
    // The slip is read only after a reported ground contact, and abs covers sliding to either
    // side.
    const bool sliding = RR->getGroundHit(hit) && std::abs(hit.sidewaysSlip) > kVehicleControlSkidSlip;
    skidAudio->setEnabled(sliding);
  }
}

// Successive presses go from off to ignition, to running and back to off. The furthest state is
// tested first because ignP1 stays true while the engine runs.
void VehicleControl::turnKey() {
  if (IgnP2) {
    engineIsOn = false;
    ignP1 = false;
    IgnP2 = false;
  } else if (ignP1) {
    IgnP2 = true;
    if (bl::AudioSource* beep = source(IgnBeep)) beep->stop();
    if (bl::AudioSource* starter = source(IgnMain); starter && starter->clip)
      starter->playOneShot(starter->clip);
    engineIsOn = true;
  } else {
    ignP1 = true;
    if (bl::AudioSource* beep = source(IgnBeep)) beep->play();
    torque = 0;
  }
}

void VehicleControl::drive(float throttle) {
  // Outside these limits the rear wheels get brake torque instead of drive. With maxSpeed 80 they
  // pull at 79 km/h and brake at 80.
  const bool pulls = currentSpeed < static_cast<float>(maxSpeed) &&
                     currentSpeed > static_cast<float>(maxRevSpeed) && engineRPM <= gearUpRPM;
  for (bl::WheelCollider* wheel : {RL.get(), RR.get()}) {
    wheel->motorTorque = pulls ? torque * throttle : 0;
    wheel->brakeTorque = pulls ? 0 : static_cast<float>(brakeTorque);
  }
  // Negative throttle brakes the front wheels only while the rpm is positive; at 0 or below they
  // are released, so the rear wheels can push the vehicle backwards.
  const float frontBrake = engineRPM > 0 && throttle < 0 ? static_cast<float>(brakeTorque) : 0;
  FL->brakeTorque = frontBrake;
  FR->brakeTorque = frontBrake;
  if (bl::AudioSource* turbo = source(turboSound)) turbo->pitch = turboPitch(engineRPM, gearUpRPM);
}

// Both keys together leave the gear as it was, except in the top gear, where the up step is capped
// and the down step still counts.
void VehicleControl::manualStep(bool up, bool down) {
  const int last = static_cast<int>(gearRatio.size()) - 1;
  if (up) currentGear = std::min(currentGear + 1, last);
  if (down) currentGear = std::max(currentGear - 1, 0);
}

void VehicleControl::automaticStep() {
  const int gears = static_cast<int>(gearRatio.size());
  const float wheelRpm = RL->rpm();
  int gear = currentGear;
  // Takes the lowest index that brings the rpm below the up-shift point. At wheel rpm 500, ratios
  // 8, 5, 3 and a limit of 3000, index 0 gives 4000 and index 1 gives 2500, so 1 is chosen. If
  // none fits, the gear stays.
  if (engineRPM >= gearUpRPM) {
    for (int i = 0; i < gears; ++i) {
      if (wheelRpm * gearRatio[static_cast<size_t>(i)] < gearUpRPM) {
        gear = i;
        break;
      }
    }
    currentGear = gear;
  }
  if (engineRPM <= gearDownRPM) {
    int down = -1;
    // Searches from the last index down for a gear that keeps the rpm above the down-shift point.
    // At wheel rpm 250 and a limit of 1000, ratio 3 gives 750 and ratio 5 gives 1250, so the
    // latter is taken.
    for (int i = gears - 1; i >= 0; --i) {
      if (wheelRpm * gearRatio[static_cast<size_t>(i)] > gearDownRPM) {
        down = i;
        break;
      }
    }
    // At a standstill with a positive gearDownRPM no gear qualifies, and the current one is kept.
    currentGear = down >= 0 ? down : gear;
  }
}

}  // namespace busline
