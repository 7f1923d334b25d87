/*
 * Makes VehicleControl known to the engine's type registry under that text name.
 */
#include "vehicle/second_drive/second_drive_types.h"

#include "platform/core/engine.h"
#include "vehicle/second_drive/vehicle_control.h"

namespace busline {

void registerSecondDriveTypes(bl::Engine& engine) {
  engine.types().add<VehicleControl>("VehicleControl");
}

}  // namespace busline
