#include "missions/pickup/pickup_spot_relay.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void PickupSpotRelay::describe(bl::TypeBuilder<PickupSpotRelay>& t) {
  t.message("EnableParkingSpot", &PickupSpotRelay::EnableParkingSpot);
}

void PickupSpotRelay::EnableParkingSpot() {
  bl::Transform* trigger = transform().find(kTriggerPath);
  // Lost here, the bay would never take the bus and the level could not be finished.
  if (!trigger || trigger->object().sendMessage("EnableParkingSpot") == 0) {
    engine().log().error("PickupSpotRelay on '" + object().path() + "': no '" + kTriggerPath +
                         "' under it takes EnableParkingSpot");
  }
}

}  // namespace busline
