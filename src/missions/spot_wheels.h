#pragma once
// The wheel count of a bay (pick-up, parking and fuel spots). Only wheel
// colliders of the player's bus (an ancestor tagged "Car") count: a traffic
// car rolling through must not fill the bay. Each wheel counts once, and a
// wheel that was never counted (it came in facing the wrong way, or before
// the bay was enabled) takes nothing off when it leaves.
#include <vector>

#include "platform/core/ref.h"

namespace bl {
class Collider;
class Object;
}  // namespace bl

namespace busline {

// A collider whose object's name contains "Wheel".
bool isWheelCollider(const bl::Collider& collider);
// The object tagged "Car" that holds this wheel collider, or nullptr (not a wheel, or not the bus's).
bl::Object* busOfWheel(const bl::Collider& collider);

// Degrees between two yaws the short way round, 0 to 180, so 350 and 10 are 20 apart.
float yawDifference(float yawA, float yawB);

class SpotWheels {
 public:
  static constexpr int kWheels = 4;

  // True when the wheel was not counted yet and is now.
  bool add(const bl::Collider& wheel);
  // True when the wheel had been counted and no longer is.
  bool remove(const bl::Collider& wheel);
  bool contains(const bl::Collider& wheel) const;
  // Wheels counted and still alive (a wheel destroyed inside the bay drops out).
  int count() const;
  void clear() { counted_.clear(); }

 private:
  std::vector<bl::Ref<bl::Collider>> counted_;
};

}  // namespace busline
