/*
 * Tells which colliders are the bus's wheels, compares headings, and keeps the list of wheels
 * standing in a bay; the list holds references, so a destroyed wheel leaves an empty entry that
 * the count passes over.
 */
#include "missions/spot_wheels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace busline {

bool isWheelCollider(const bl::Collider& collider) {
  return collider.object().name().find("Wheel") != std::string::npos;
}

bl::Object* busOfWheel(const bl::Collider& collider) {
  if (!isWheelCollider(collider)) return nullptr;
  for (bl::Object* o = &collider.object(); o; o = o->parent()) {
    if (o->compareTag("Car")) return o;
  }
  return nullptr;
}

float yawDifference(float yawA, float yawB) {
  // The remainder drops whole turns: 725 and 10 differ by 715, which leaves 355, and the short way
  // round is 5.
  float d = std::fmod(std::fabs(yawA - yawB), 360.0f);
  return d > 180 ? 360 - d : d;
}

bool SpotWheels::add(const bl::Collider& wheel) {
  // The limit looks at living wheels, so an emptied entry still in the list takes up no place.
  if (contains(wheel) || count() >= kWheels) return false;
  counted_.emplace_back(const_cast<bl::Collider*>(&wheel));
  return true;
}

bool SpotWheels::remove(const bl::Collider& wheel) {
  auto it = std::find_if(counted_.begin(), counted_.end(),
                         [&](const bl::Ref<bl::Collider>& r) { return r.get() == &wheel; });
  if (it == counted_.end()) return false;
  counted_.erase(it);
  return true;
}

bool SpotWheels::contains(const bl::Collider& wheel) const {
  return std::any_of(counted_.begin(), counted_.end(),
                     [&](const bl::Ref<bl::Collider>& r) { return r.get() == &wheel; });
}

int SpotWheels::count() const {
  return static_cast<int>(std::count_if(counted_.begin(), counted_.end(),
                                        [](const bl::Ref<bl::Collider>& r) { return bool(r); }));
}

}  // namespace busline
