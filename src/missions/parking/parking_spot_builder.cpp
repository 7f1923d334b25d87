/*
 * Builds the destination bay when the level's last spot is a parking one, and does nothing
 * otherwise. The bay's centre comes from the marker object in the level, its heading and size from
 * the city's destination, and both must exist or the error is logged and no bay is built.
 */
#include "missions/parking/parking_spot_builder.h"

#include <string>

#include "content/city/city_model.h"
#include "content/levels/level_file.h"
#include "missions/parking/parking_spot_collider_script.h"
#include "missions/parking/spot_group.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void buildParkingSpot(bl::Engine& engine, bl::Object& level, const LevelFile& file, const CityModel& city) {
  if (file.spots.empty() || file.spots.back().kind != SpotKind::Parking) return;
  const LevelSpot& parking = file.spots.back();
  const Destination* destination = findDestination(city, parking.destination);
  bl::Transform* group = level.transform().find("Spots/parking " + parking.destination);
  if (!destination || !group) {
    engine.log().error("levels: level " + std::to_string(file.level) + ": no bay for the parking at '" +
                       parking.destination + "'");
    return;
  }
  const Bay& bay = destination->bay;
  const BayPlace place{group->position(), bay.area.heading, bay.area.halfSize};
  bl::Object* spot = buildBayParts(engine, group->object(), place);
  group->object().addComponent<SpotGroupScript>();
  group->object().addComponent<ParkingDropOff>()->passengers = parking.passengers;

  auto* script = spot->addComponent<ParkingSpotColliderScript>();
  // buildBayParts has to run before this, since it creates the RepositionPoint looked up here.
  script->repositionPoint = &group->find("RepositionPoint")->object();
  script->isDirectionEnabled = parking.directionTest;
  script->enableCheckPoints = file.spots.size() == 1;  // else the spot before it switches it on
  // Replaces the script's default name, so completing the level switches off this object.
  script->gamePlayName = "Canvas/HUD";
}

}  // namespace busline
