#pragma once
// Sits on a pick-up's spot object (the level's "Spots/pickup ..." child) and
// passes "EnableParkingSpot", which the checkpoint route sends to that object
// when its last gate is reached, on to the bay's trigger volume below it.
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace busline {

class PickupSpotRelay : public bl::Component {
 public:
  static constexpr const char* kTriggerPath = "SpotGroup/PickSpot";

  void EnableParkingSpot();

  static void describe(bl::TypeBuilder<PickupSpotRelay>& t);
};

}  // namespace busline
