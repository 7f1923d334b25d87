/*
 * Gathers the component types of the fuel, parking and level-complete parts in one registration
 * call, so that the engine's type registry knows them by name. Nothing is created here.
 */
#include "levelend/level_complete_types.h"

#include "levelend/level_complete_camera_orbit_script.h"
#include "levelend/level_complete_script.h"
#include "levelend/level_complete_stars.h"
#include "missions/fuel/fuel_gauge_panel.h"
#include "missions/fuel/fuel_script.h"
#include "missions/fuel/fuel_spot_collider.h"
#include "missions/fuel/vehicle_fuel_script.h"
#include "missions/parking/parking_spot_collider_script.h"
#include "missions/parking/spot_group.h"
#include "platform/core/engine.h"

namespace busline {

// Each string matches its class name, but it is a separate literal that a rename of the class
// won't change. A new component of these parts needs its own line here to be found in the registry
// by name.
void registerLevelCompleteTypes(bl::Engine& engine) {
  engine.types().add<ParkingSpotColliderScript>("ParkingSpotColliderScript");
  engine.types().add<SpotGroupScript>("SpotGroupScript");
  engine.types().add<ParkingDropOff>("ParkingDropOff");
  engine.types().add<FuelScript>("FuelScript");
  engine.types().add<FuelSpotCollider>("FuelSpotCollider");
  engine.types().add<VehicleFuelScript>("VehicleFuelScript");
  engine.types().add<FuelGaugePanel>("FuelGaugePanel");
  engine.types().add<LevelCompleteScript>("LevelCompleteScript");
  engine.types().add<StarAnimationScript>("StarAnimationScript");
  engine.types().add<StarsAnimation>("StarsAnimation");
  engine.types().add<LevelCompleteCameraOrbitScript>("LevelCompleteCameraOrbitScript");
}

}  // namespace busline
