#pragma once
// A volume at the bus door: prisoners and policemen who walk into it are
// gone (they board out of sight); everyone else walks on.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class PassengerCheckInColliderScript : public bl::Component {
 public:
  void onTriggerEnter(bl::Collider& other) override;

  static void describe(bl::TypeBuilder<PassengerCheckInColliderScript>&) {}
};

}  // namespace busline
