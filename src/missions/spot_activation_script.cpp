/*
 * Turns the trigger's enter and exit events into showing and hiding the listed objects, keeping no
 * state of its own between them.
 */
#include "missions/spot_activation_script.h"

#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace busline {

namespace {

bool isPlayersBus(const bl::Collider& other) {
  // The tag is read at the top of the hierarchy, so a collider nested deep in the bus still
  // counts.
  return other.transform().root().object().compareTag("Car");
}

}  // namespace

void SpotActivationScript::describe(bl::TypeBuilder<SpotActivationScript>& t) {
  t.field("thingsToActivate", &SpotActivationScript::thingsToActivate);
}

void SpotActivationScript::onTriggerEnter(bl::Collider& other) {
  if (isPlayersBus(other)) showAll(true);
}

void SpotActivationScript::onTriggerExit(bl::Collider& other) {
  if (isPlayersBus(other)) showAll(false);
}

void SpotActivationScript::showAll(bool shown) {
  for (const bl::Ref<bl::Object>& thing : thingsToActivate) {
    if (thing) thing->setActive(shown);
  }
}

}  // namespace busline
