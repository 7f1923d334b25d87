/*
 * Turns a bay's trigger events into a filler bar. Wheels entering and leaving keep a set of
 * counted wheels, somethingStays starts the bar once that set holds four, and fill advances it
 * each frame until the action is due. The signs are passed in with each call and not kept.
 */
#include "missions/parking/bay_check.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "state/constants.h"

namespace busline {

bl::Object* spotPart(const bl::Transform& spot, const std::string& name) {
  if (bl::Transform* own = spot.find(name)) return &own->object();
  if (bl::Transform* parent = spot.parent()) {
    for (bl::Transform* sibling : parent->children()) {
      if (sibling->object().name() == name) return &sibling->object();
    }
  }
  return nullptr;
}

void setFill(const BaySigns& signs, float amount) {
  if (signs.filler) signs.filler->setFillAmount(amount);
}

void showSign(const bl::Ref<bl::Object>& sign, bool on) {
  if (sign) sign->setActive(on);
}

bool BayCheck::facesTheRightWay(float spotYaw, float busYaw) {
  return yawDifference(spotYaw, busYaw) > kWrongWayDegrees;
}

void BayCheck::wheelEntered(const bl::Collider& wheel, const bl::Transform& spot, bool enabled,
                            bool directionTest, const BaySigns& signs) {
  if (!enabled) {
    showSign(signs.caution, true);
    return;
  }
  const bl::RigidBody* bus = wheel.attachedRigidBody();
  const float busYaw = bus ? bus->transform().eulerAngles().y : 0;
  // A spot yaw of 180 and a bus yaw of 0 are 180 apart, above 80, so the wheel counts. Yaws of 180
  // and 170 are 10 apart and show the turn-around sign instead.
  if (!directionTest || facesTheRightWay(spot.eulerAngles().y, busYaw)) {
    wheels_.add(wheel);
  } else {
    showSign(signs.turnAround, true);
  }
}

void BayCheck::somethingStays(bool done, const BaySigns& signs) {
  if (wheels_.count() != 4 || done) return;
  fillSprite_ = true;
  showSign(signs.fillerBg, true);
}

void BayCheck::wheelLeft(const bl::Collider& wheel, bool enabled, const BaySigns& signs) {
  if (!enabled) {
    showSign(signs.caution, false);
    return;
  }
  wheels_.remove(wheel);
  // One wheel leaving is enough to empty the bar, and filling starts over from 0.
  fillSprite_ = false;
  resetFill(signs);
  showSign(signs.fillerBg, false);
  showSign(signs.turnAround, false);
}

void BayCheck::resetFill(const BaySigns& signs) {
  amount_ = 0;
  setFill(signs, 0);
}

bool BayCheck::fill(float frameSeconds, bool done, const BaySigns& signs) {
  if (done || Constants::isLevelComplete || Constants::isLevelFail || !fillSprite_) return false;
  // The call that reaches 1 still returns false and the next one returns true, after about 2.9 s
  // at 0.35 a second.
  if (amount_ < 1) {
    amount_ = std::min(1.0f, amount_ + kFillPerSecond * frameSeconds);
    setFill(signs, amount_);
    return false;
  }
  return true;
}

}  // namespace busline
