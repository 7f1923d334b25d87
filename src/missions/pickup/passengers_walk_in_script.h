#pragma once
// The passengers waiting at a stop (this object's children, each with an
// animator that walks while "Walk" is true). Walking them in opens the bus
// door, sends each to local z = 15 at `speed`, and shuts the door again
// after `doorCloseDelay`.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"

namespace busline {

class PassengersWalkInScript : public bl::Component {
 public:
  static constexpr float kBoardedZ = 15;  // local z where the walk ends, inside the door

  float speed = 0.65f;  // m/s
  bool walkOnStart = false;
  bl::Ref<bl::Object> busDoor;
  float doorCloseDelay = 0;  // s

  void WalkInPassengers();

  void onFirstFrame() override;

  static void describe(bl::TypeBuilder<PassengersWalkInScript>& t);
};

}  // namespace busline
