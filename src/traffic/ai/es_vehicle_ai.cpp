/*
 * Splits the driving between two loops that share fields. The frame pass chooses nodes in
 * CheckDist, then lowers or restores topspeed and sets the braking flags in Behaviour; the physics
 * step steers at TargetNode, holds the speed to topspeed and turns the flags into drag and brake
 * torque. Trigger callbacks mostly record the obstacle or light in reach, for Behaviour to act on
 * later. Until TargetNode is set, as resetForPlacement does, the car neither steers nor decides
 * anything.
 */
#include "traffic/ai/es_vehicle_ai.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "traffic/lights/es_traffic_lght_ctrl.h"
#include "traffic/network/es_node_manager.h"
#include "traffic/traffic_lookup.h"
#include "traffic/traffic_names.h"

namespace busline {

namespace {

constexpr float kReturnTopSpeedSeconds = 1.5f;
constexpr float kNextTargetDrawRadius = 50;   // m from the target node within which the branch is drawn
constexpr float kDeadEndRadius = 5;           // m
constexpr float kObstacleReleaseRadius = 20;  // m
constexpr float kBalanceMaxYawStep = 10;      // deg; a larger jump (across 0/360) is skipped
constexpr float kWheelMeshMinSpeed = 0.09f;   // speed units
constexpr float kSignalPassedSeconds = 5;
constexpr float kPlayerLookupSeconds = 1;

// Another AI car or the bus; in mixed traffic a node-path car too, which the AI cars share the lanes with.
bool isObstacle(const bl::Object& o) {
  return hasAncestorNamed(o, kAiPoolName) || hasTaggedAncestor(o, kPlayerBusTag) ||
         hasTaggedAncestor(o, kNodePathCarTag);
}

// A node-path car's own sensors reach ahead of it: only its solid parts stand in the way.
bool isObstacle(const bl::Collider& c) {
  if (c.isTrigger() && hasTaggedAncestor(c.object(), kNodePathCarTag)) return false;
  return isObstacle(c.object());
}

}  // namespace

void ESVehicleAI::onCreate() {
  // Taken before anything lowers topspeed: this is the value ReturnTopseed later restores.
  backuptopspeed = topspeed;
  CarRb = object().getComponent<bl::RigidBody>();
}

void ESVehicleAI::onFirstFrame() {
  if (!CarRb) CarRb = object().getComponent<bl::RigidBody>();
  findPlayer();
}

void ESVehicleAI::findPlayer() {
  player = engine().findWithTag(kPlayerBusTag);
  // Armed whether or not the bus was found, so afterEveryFrame repeats a failed search once a
  // second and not every frame.
  playerLookupIn_ = kPlayerLookupSeconds;
}

// The car is switched off rather than destroyed, so one placed again still holds the light,
// obstacle and speed cap of its last run. TriggerObjectBraking is left alone because Behaviour
// clears it on the first frame without an obstacle.
void ESVehicleAI::resetForPlacement(bl::Object& firstTarget) {
  trafficlightctrl = nullptr;
  TriggerObject = nullptr;
  Stop = false;
  Trafficlightbraking = false;
  topspeed = backuptopspeed;
  Brakemul = 0;
  returntriggerstay = false;
  TargetNode = &firstTarget;
}

// A zero contact normal is read as no ground. Empty wheel handles are skipped, so they do not
// count as airborne.
bool ESVehicleAI::allWheelsGrounded() const {
  bl::WheelHit hit;
  for (const auto* side : {&frontwheel, &rearwheel}) {
    for (const bl::Ref<bl::WheelCollider>& w : *side) {
      if (!w) continue;
      w->getGroundHit(hit);
      if (hit.normal == bl::Vec3{}) return false;
    }
  }
  return true;
}

void ESVehicleAI::steer(float dt) {
  // Clamped so the angle cannot overshoot: a 0.02 s step at turnspeed 100 gives 2, cut to 1, and
  // the wheels reach the target angle in one step.
  const float factor = std::clamp(dt * turnspeed, 0.0f, 1.0f);
  for (const bl::Ref<bl::WheelCollider>& w : frontwheel) {
    if (w) w->steerAngle = bl::lerp(w->steerAngle, targetangle, factor);
  }
  const bl::Vec3 local = transform().inverseTransformPoint(TargetNode->transform().position());
  // The sideways part of the unit direction scales the lock: a node 45 degrees to the right gives
  // 0.707 x 35, about 24.7 degrees. The wheels take up this angle on the next step. The length
  // test avoids normalising a zero vector when the car is on the node.
  if (bl::sqrLength(local) > 1e-8f) targetangle = bl::normalized(local).x * maxsteerangle;
}

// Turns the velocity along with the body, so the car follows its nose instead of sliding. With
// factor 0.5, a yaw change from 90 to 94 degrees turns the velocity by 2 degrees.
void ESVehicleAI::balanceHeading() {
  if (!allWheelsGrounded()) return;
  const float yaw = transform().eulerAngles().y;
  // Going from 359 to 1 degree reads as a jump of 358 and is skipped for that step; OldRot_ is
  // still updated, so the next step compares correctly.
  if (std::fabs(OldRot_ - yaw) < kBalanceMaxYawStep) {
    const bl::Quat turn = bl::angleAxis((yaw - OldRot_) * SteerBalanceFactor, bl::Vec3::up());
    CarRb->setVelocity(turn * CarRb->velocity());
  }
  OldRot_ = yaw;
}

void ESVehicleAI::limitSpeed(float dt) {
  const bl::Vec3 v = CarRb->velocity();
  const float speed = bl::length(v);
  currentspeed = speed * kSpeedUnitsPerMetrePerSecond;
  // Saved and replaced before the early return, so the rate has a valid starting speed when the
  // cap drops later.
  const float previous = lastSpeed_;
  lastSpeed_ = speed;
  if (currentspeed <= topspeed) return;
  // A topspeed of 15 gives 4.15 m/s. With brakeDeceleration 5, a 0.02 s step and 10 m/s before,
  // wanted is 9.9: a speed of 9.95 is cut to 9.9, while 9.8 is left as it is.
  const float cap = std::max(0.0f, topspeed) / kSpeedUnitsPerMetrePerSecond;
  // Measured from the last step's speed, so that the brakes' own pull counts towards the rate.
  const float wanted = brakeDeceleration > 0 ? std::max(cap, previous - brakeDeceleration * dt) : cap;
  if (wanted >= speed) return;
  // Scales the whole vector, so the direction of travel is kept.
  CarRb->setVelocity(speed > 0 ? v * (wanted / speed) : v);
  lastSpeed_ = wanted;
}

void ESVehicleAI::copyWheelPoses() {
  if (currentspeed < kWheelMeshMinSpeed) return;
  bl::Vec3 position;
  bl::Quat rotation;
  auto copy = [&](const std::vector<bl::Ref<bl::WheelCollider>>& wheels,
                  const std::vector<bl::Ref<bl::Object>>& meshes) {
    // An empty mesh list counts as done, so the rear wheels are still copied when only the front
    // has no meshes.
    if (meshes.empty()) return true;
    for (size_t i = 0; i < wheels.size(); ++i) {
      // A missing mesh ends the copying, for the rear wheels too; a missing wheel only skips its
      // own mesh.
      if (i >= meshes.size() || !meshes[i]) return false;
      if (!wheels[i]) continue;
      wheels[i]->getWorldPose(position, rotation);
      meshes[i]->transform().setPose(position, rotation);
    }
    return true;
  };
  if (copy(frontwheel, frontwheelmeshes)) copy(rearwheel, rearwheelmeshes);
}

void ESVehicleAI::everyPhysicsStep() {
  if (!TargetNode || !CarRb) return;
  const float dt = engine().time().fixedDeltaTime();
  steer(dt);
  balanceHeading();
  limitSpeed(dt);
  for (const auto* side : {&frontwheel, &rearwheel}) {
    for (const bl::Ref<bl::WheelCollider>& w : *side) {
      if (w) w->motorTorque = EngineTorque;
    }
  }
  copyWheelPoses();
  // Brakemul is set at the end of the step, so the brake torque follows the flags one step later,
  // while the drag is set at once.
  for (const auto* side : {&frontwheel, &rearwheel}) {
    for (const bl::Ref<bl::WheelCollider>& w : *side) {
      if (w) w->brakeTorque = Brakemul * Brakefroce;
    }
  }
  if (player && bl::sqrLength(player->transform().position() - transform().position()) >
                    SpawnDistance * SpawnDistance) {
    object().setActive(false);
    return;
  }
  if (Trafficlightbraking || TriggerObjectBraking || Stop) {
    CarRb->setDrag(brakingDrag);
    Brakemul = 1;
  } else {
    // A cap of 0 with no reason left to brake is a leftover of a hold; the flag makes Behaviour
    // work it back up to normal.
    if (topspeed == 0) forcereturnspeed = true;
    CarRb->setDrag(0);
    Brakemul = 0;
  }
}

// Restores the cap only after 1.5 s of accumulated time, about 75 frames of 0.02 s, so callers
// have to keep asking until topspeed equals backuptopspeed.
void ESVehicleAI::ReturnTopseed() {
  if (topspeed == backuptopspeed) return;
  // Several steps of one frame ask for it: the wait counts each frame (or physics step) once.
  const double now = engine().time().timePrecise();
  if (now == returnspeedStamp_) return;
  returnspeedStamp_ = now;
  returnspeedrout_ += engine().time().deltaTime();
  if (returnspeedrout_ >= kReturnTopSpeedSeconds) {
    returnspeedrout_ = 0;
    topspeed = backuptopspeed;
  }
}

// Reached by name through invoke in onTriggerExit, so that string and the message name in describe
// must change together with this method.
void ESVehicleAI::ResetStats() {
  didPassSignal_ = false;
}

void ESVehicleAI::holdAtZero() {
  topspeed = 0;
  // The wait for the top speed starts when the hold ends, not while the car still stands.
  returnspeedrout_ = 0;
}

// With two connected nodes, a draw of 0 or 1 takes that node and 2 takes NextNode; without a
// NextNode the last connected node gets that draw as well. A node with no way on leaves NextTarget
// as it was.
void ESVehicleAI::drawNextTarget(const ESNodeManager& node) {
  const int n = static_cast<int>(node.ConnectedNode.size());
  const int a = engine().random().range(0, n + 1);
  if (a < n) {
    NextTarget = node.ConnectedNode[a];
  } else if (node.NextNode) {
    NextTarget = node.NextNode;
  } else if (n >= 1) {
    NextTarget = node.ConnectedNode[n - 1];
  }
}

// NextTarget may still belong to an earlier node; following it then would send the car off the
// network's links.
bool ESVehicleAI::nextTargetFollows(const ESNodeManager& node) const {
  if (!NextTarget) return false;
  if (NextTarget == node.NextNode) return true;
  return std::find(node.ConnectedNode.begin(), node.ConnectedNode.end(), NextTarget) !=
         node.ConnectedNode.end();
}

void ESVehicleAI::CheckDist() {
  const bl::Vec3 here = transform().position();
  auto* node = TargetNode->getComponent<ESNodeManager>();
  if (node && bl::sqrLength(TargetNode->transform().position() - here) < DistanceApart * DistanceApart) {
    if (node->isJunction()) {
      // A car that reached the junction without a branch drawn for it would stand there for good.
      if (!nextTargetFollows(*node)) drawNextTarget(*node);
      if (NextTarget) TargetNode = NextTarget;
    } else if (node->NextNode) {
      TargetNode = node->NextNode;
    }
  }
  if (!TargetNode) return;
  auto* target = TargetNode->getComponent<ESNodeManager>();
  if (target && bl::sqrLength(TargetNode->transform().position() - here) <
                    kNextTargetDrawRadius * kNextTargetDrawRadius) {
    // Drawn anew on each frame within 50 m, so the branch taken is the last one drawn before the
    // car comes within DistanceApart.
    drawNextTarget(*target);
  }
}

// True only if the cap was lowered just now, not whenever the condition holds. With CautiosSpeed
// 15, a car at 40 gets the cap and true; at 14 it gets false and the clamp flag is cleared.
bool ESVehicleAI::cautiousTest(bool condition) {
  if (condition && currentspeed > CautiosSpeed) {
    SpeedClamped = true;
    topspeed = CautiosSpeed;
    return true;
  }
  if (SpeedClamped) {
    ReturnTopseed();
    SpeedClamped = false;
  }
  return false;
}

// The order sets the priority: turns and junctions first, then obstacles, then the light, so a
// hold at zero overrides a cautious speed set earlier in the frame.
void ESVehicleAI::Behaviour() {
  const bl::Vec3 here = transform().position();
  const bl::Vec3 forward = transform().forward();
  auto* node = TargetNode->getComponent<ESNodeManager>();
  // Looks one node past the target, so the car is already slow when it reaches the bend.
  if (node && node->NextNode && NextTarget) {
    cautiousTest(bl::angle(forward, NextTarget->transform().position() - here) > CautiosAngle);
  }
  cautiousTest(bl::angle(forward, TargetNode->transform().position() - here) > CautiosAngle);
  if (!cautiousTest(node && node->isJunction()) && currentspeed != backuptopspeed) ReturnTopseed();
  if (SmartDelect && node && node->isDeadEnd() &&
      bl::sqrLength(TargetNode->transform().position() - here) < kDeadEndRadius * kDeadEndRadius) {
    object().setActive(false);
    return;
  }
  // Another car's own colliders (its sensor, its wheels) are not what stops a car: its body is.
  if (TriggerObject && TriggerObject->compareTag(kAiCarTag)) {
    TriggerObject = nullptr;
    returntriggerstay = false;
  }
  // An obstacle switched off inside the sensor never leaves it.
  if (TriggerObject && !TriggerObject->activeInHierarchy()) TriggerObject = nullptr;
  if (TriggerObject) {
    if (isObstacle(*TriggerObject)) {
      holdAtZero();
      forcereturnspeed = true;
      TriggerObjectBraking = true;
    }
    const float reach = kObstacleReleaseRadius * kObstacleReleaseRadius;
    // Drops an obstacle that has moved off without an exit callback; the braking flag falls on the
    // next frame, in the branch below.
    if (bl::sqrLength(TriggerObject->transform().position() - here) > reach) TriggerObject = nullptr;
  } else {
    // Stays set over many frames, since ReturnTopseed needs repeated calls before the cap is back.
    if (forcereturnspeed) {
      TriggerObjectBraking = false;
      ReturnTopseed();
      if (topspeed == backuptopspeed) forcereturnspeed = false;
    }
    TriggerObjectBraking = false;
  }
  // Comes before the light is read, so a light turning red brings the cap to 0 one frame later;
  // the physics step reads Stop itself and brakes without that wait.
  if (Stop) holdAtZero();
  Trafficlightbraking = Stop;
  if (trafficlightctrl) {
    // With neither red nor green lit Stop keeps its value: a waiting car goes on waiting and a
    // moving one drives on.
    if (trafficlightctrl->red) {
      Stop = true;
    } else if (trafficlightctrl->green) {
      ReturnTopseed();
      Stop = false;
    }
  }
}

void ESVehicleAI::afterEveryFrame() {
  if (!player) {
    playerLookupIn_ -= engine().time().deltaTime();
    if (playerLookupIn_ <= 0) findPlayer();
  }
  if (!TargetNode) return;
  // Runs before Behaviour, so the angles there are measured to the node just chosen.
  CheckDist();
  if (!TargetNode) return;
  Behaviour();
}

// Compares rigid bodies, which covers colliders on child objects too. Without a CarRb nothing
// counts as the car's own.
bool ESVehicleAI::isOwnCollider(const bl::Collider& other) const {
  return CarRb && other.attachedRigidBody() == CarRb.get();
}

void ESVehicleAI::onTriggerEnter(bl::Collider& other) {
  // For 5 s after a light is passed this ignores obstacles as well as lights; onTriggerStay still
  // reports obstacles in that time.
  if (didPassSignal_ || isOwnCollider(other)) return;
  bl::Object& o = other.object();
  if (o.compareTag(kTrafficLightTag)) {
    // The last match wins: a controller on the parent beats one on the root, which beats the
    // light's own. If none is found, the previous light is kept.
    ESTrafficLghtCtrl* found = o.getComponent<ESTrafficLghtCtrl>();
    if (auto* c = o.transform().root().object().getComponent<ESTrafficLghtCtrl>()) found = c;
    if (bl::Object* parent = o.parent()) {
      if (auto* c = parent->getComponent<ESTrafficLghtCtrl>()) found = c;
    }
    if (found) trafficlightctrl = found;
  }
  if (isObstacle(other)) {
    TriggerObjectBraking = true;
    TriggerObject = &o;
  }
}

void ESVehicleAI::onTriggerStay(bl::Collider& other) {
  // Once an obstacle is latched, further stay callbacks are ignored until something leaves the
  // sensor or Behaviour releases the latch.
  if (returntriggerstay || isOwnCollider(other)) return;
  bl::Object& o = other.object();
  if (o.getComponent<bl::SphereCollider>() || !isObstacle(other)) return;
  TriggerObjectBraking = true;
  TriggerObject = &o;
  returntriggerstay = true;
}

void ESVehicleAI::onTriggerExit(bl::Collider& other) {
  if (isOwnCollider(other)) return;
  // Cleared for whatever leaves; an obstacle still inside is picked up again by the next stay
  // callback, which this reset lets through.
  returntriggerstay = false;
  TriggerObject = nullptr;
  // Only the light itself going out of reach ends the car's business with it: a passer-by
  // leaving the sensor must not send a car waiting at red across the junction.
  if (other.object().compareTag(kTrafficLightTag)) {
    if (trafficlightctrl) trafficlightctrl->LastVeh = &object();
    trafficlightctrl = nullptr;
    // Behaviour changes Stop only while a light is held, so without this a car leaving the light
    // at red would stay stopped.
    Stop = false;
    // Started once per light passed, so a second light collider leaving does not queue another
    // reset.
    if (!didPassSignal_) {
      didPassSignal_ = true;
      invoke("ResetStats", kSignalPassedSeconds);
    }
  }
  ReturnTopseed();
}

void ESVehicleAI::describe(bl::TypeBuilder<ESVehicleAI>& t) {
  t.field("TargetNode", &ESVehicleAI::TargetNode)
      .field("frontwheel", &ESVehicleAI::frontwheel)
      .field("rearwheel", &ESVehicleAI::rearwheel)
      .field("frontwheelmeshes", &ESVehicleAI::frontwheelmeshes)
      .field("rearwheelmeshes", &ESVehicleAI::rearwheelmeshes)
      .field("EngineTorque", &ESVehicleAI::EngineTorque)
      .field("Brakefroce", &ESVehicleAI::Brakefroce)
      .field("maxsteerangle", &ESVehicleAI::maxsteerangle)
      .field("targetangle", &ESVehicleAI::targetangle)
      .field("turnspeed", &ESVehicleAI::turnspeed)
      .field("SteerBalanceFactor", &ESVehicleAI::SteerBalanceFactor)
      .field("topspeed", &ESVehicleAI::topspeed)
      .field("CautiosAngle", &ESVehicleAI::CautiosAngle)
      .field("CautiosSpeed", &ESVehicleAI::CautiosSpeed)
      .field("SmartDelect", &ESVehicleAI::SmartDelect)
      .field("SpawnDistance", &ESVehicleAI::SpawnDistance)
      .field("player", &ESVehicleAI::player)
      .field("DistanceApart", &ESVehicleAI::DistanceApart)
      .field("forcereturnspeed", &ESVehicleAI::forcereturnspeed)
      .field("currentspeed", &ESVehicleAI::currentspeed)
      .field("Brakemul", &ESVehicleAI::Brakemul)
      .field("backuptopspeed", &ESVehicleAI::backuptopspeed)
      .field("CarRb", &ESVehicleAI::CarRb)
      .field("NextTarget", &ESVehicleAI::NextTarget)
      .field("SpeedClamped", &ESVehicleAI::SpeedClamped)
      .field("Stop", &ESVehicleAI::Stop)
      .field("trafficlightctrl", &ESVehicleAI::trafficlightctrl)
      .field("TriggerObject", &ESVehicleAI::TriggerObject)
      .field("Trafficlightbraking", &ESVehicleAI::Trafficlightbraking)
      .field("TriggerObjectBraking", &ESVehicleAI::TriggerObjectBraking)
      .field("returntriggerstay", &ESVehicleAI::returntriggerstay)
      .field("brakeDeceleration", &ESVehicleAI::brakeDeceleration)
      .field("brakingDrag", &ESVehicleAI::brakingDrag)
      .message("ResetStats", &ESVehicleAI::ResetStats);
}

}  // namespace busline
