#pragma once
// What a bay counts: the bus's own wheels, each once. A wheel is a collider
// whose object's name contains "Wheel" on the rigid body tagged "Car"; a
// traffic car's wheels never fill the bus's bay. The set remembers which
// wheels it counted, so a wheel that left without being counted (it came in
// before the bay was enabled, or facing the wrong way) takes nothing off.
#include <vector>

#include "platform/core/ref.h"

namespace bl {
class Collider;
}

namespace busline {

class ParkingWheels {
 public:
  // A collider named like a wheel, on any vehicle: what shows the bay's signs.
  static bool isNamedLikeWheel(const bl::Collider& collider);
  // A wheel of the player's bus.
  static bool isBusWheel(const bl::Collider& collider);

  // False when this wheel was already counted.
  bool add(const bl::Collider& wheel);
  // False when this wheel was never counted.
  bool remove(const bl::Collider& wheel);
  bool contains(const bl::Collider& wheel) const;
  // Counted wheels that still exist.
  int count() const;
  void clear() { wheels_.clear(); }

 private:
  void forgetDestroyed();

  std::vector<bl::Ref<bl::Collider>> wheels_;
};

// Degrees between two yaw angles the short way round: 0 to 180 (350 and 10 are 20 apart).
float yawDifference(float a, float b);

}  // namespace busline
