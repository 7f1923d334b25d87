#pragma once
// A trigger volume that shows a set of objects while the player's bus (a
// collider whose root is tagged "Car") is inside it, and hides them when it
// leaves. Traffic passing through shows nothing.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class SpotActivationScript : public bl::Component {
 public:
  std::vector<bl::Ref<bl::Object>> thingsToActivate;

  void onTriggerEnter(bl::Collider& other) override;
  void onTriggerExit(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<SpotActivationScript>& t);

 private:
  void showAll(bool shown);
};

}  // namespace busline
