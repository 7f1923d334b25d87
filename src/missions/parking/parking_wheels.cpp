/*
 * Keeps a list of references to wheel colliders, without duplicates and compared by identity. A
 * reference to a destroyed collider reads as null. Adding and removing drop such entries first and
 * counting skips them, so a destroyed wheel stops counting even without an exit event.
 */
#include "missions/parking/parking_wheels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace busline {

bool ParkingWheels::isNamedLikeWheel(const bl::Collider& collider) {
  return collider.object().name().find("Wheel") != std::string::npos;
}

bool ParkingWheels::isBusWheel(const bl::Collider& collider) {
  if (!isNamedLikeWheel(collider)) return false;
  const bl::RigidBody* body = collider.attachedRigidBody();
  return body && body->object().compareTag("Car");
}

bool ParkingWheels::add(const bl::Collider& wheel) {
  forgetDestroyed();
  if (contains(wheel)) return false;
  // The list's references are to non-const colliders, hence the cast. The class itself changes
  // nothing on the wheel.
  wheels_.emplace_back(const_cast<bl::Collider*>(&wheel));
  return true;
}

bool ParkingWheels::remove(const bl::Collider& wheel) {
  forgetDestroyed();
  auto it = std::find_if(wheels_.begin(), wheels_.end(), [&](const auto& w) { return w.get() == &wheel; });
  if (it == wheels_.end()) return false;
  wheels_.erase(it);
  return true;
}

bool ParkingWheels::contains(const bl::Collider& wheel) const {
  return std::any_of(wheels_.begin(), wheels_.end(), [&](const auto& w) { return w.get() == &wheel; });
}

int ParkingWheels::count() const {
  return static_cast<int>(
      std::count_if(wheels_.begin(), wheels_.end(), [](const auto& w) { return w.get(); }));
}

void ParkingWheels::forgetDestroyed() {
  std::erase_if(wheels_, [](const auto& w) { return !w.get(); });
}

float yawDifference(float a, float b) {
  // Whole turns are folded away first: -170 and 530 are 700 apart, which folds to 340 and gives
  // 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace busline
