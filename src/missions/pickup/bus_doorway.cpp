/*
 * Gives a bus the spawner that lets its passengers out. It needs the bus's "Door" to exist
 * already: without one it logs an error and adds nothing. The door's local position fixes where
 * the spawner stands, and the script gets the door, the shared glass and the template names.
 */
#include "missions/pickup/bus_doorway.h"

#include <string>

#include "missions/pickup/passenger_spawner_script.h"
#include "missions/pickup/walker_motion.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

void addPassengerDoorway(bl::Engine& engine, bl::Object& bus, const std::shared_ptr<bl::Material>& glass) {
  bl::Transform* door = bus.transform().find("Door");
  if (!door) {
    engine.log().error("bus '" + bus.name() + "': no \"Door\" for the passengers");
    return;
  }
  const bl::Vec3 hinge = door->localPosition();
  bl::Object* spawner = engine.createObject("PassengersSpawner", &bus.transform());
  // On the ground just inside the opening, facing out of the right-hand side.
  spawner->transform().setLocalPosition({hinge.x - kBoardDepth, 0, hinge.z + kDoorHalfWidth});
  // A yaw of 90 turns the spawner's +z to the bus's +x, so passengers walking along local z head
  // away from its right side.
  spawner->transform().setLocalEulerAngles({0, 90, 0});
  auto* script = spawner->addComponent<PassengerSpawnerScript>();
  script->busDoor = &door->object();
  script->busGlass = glass;
  for (int i = 1; i <= kPassengersAboard; ++i)
    script->passengers.push_back("People/Passenger" + std::to_string(i));
}

}  // namespace busline
