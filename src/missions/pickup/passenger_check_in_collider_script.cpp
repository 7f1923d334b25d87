/*
 * Destroys the object whose collider enters when its own name contains "Prisoner" or "Policeman",
 * in exactly that case; a parent's name does not count.
 */
#include "missions/pickup/passenger_check_in_collider_script.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace busline {

void PassengerCheckInColliderScript::onTriggerEnter(bl::Collider& other) {
  const std::string& name = other.object().name();
  if (name.find("Prisoner") == std::string::npos && name.find("Policeman") == std::string::npos) return;
  engine().destroy(&other.object());
}

}  // namespace busline
