/*
 * Enters the pick-up's component types in the engine's type registry and then passes the same
 * engine on to the people content. Each type is added under a string equal to its class name, so a
 * renamed class needs its string looked at too.
 */
#include "missions/pickup/pickup_types.h"

#include "content/people/person_builder.h"
#include "missions/pickup/passenger_check_in_collider_script.h"
#include "missions/pickup/passenger_spawner_script.h"
#include "missions/pickup/passengers_walk_in_script.h"
#include "missions/pickup/pick_spot_collider_script.h"
#include "missions/pickup/pickup_spot_relay.h"
#include "platform/core/engine.h"

namespace busline {

void registerPickupTypes(bl::Engine& engine) {
  engine.types().add<PickSpotColliderScript>("PickSpotColliderScript");
  engine.types().add<PassengersWalkInScript>("PassengersWalkInScript");
  engine.types().add<PassengerCheckInColliderScript>("PassengerCheckInColliderScript");
  engine.types().add<PassengerSpawnerScript>("PassengerSpawnerScript");
  engine.types().add<PickupSpotRelay>("PickupSpotRelay");
  registerPeopleContent(engine);
}

}  // namespace busline
