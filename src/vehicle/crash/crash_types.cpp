/*
 * Pairs each component class with the string name it is registered under. The names are plain
 * literals, so renaming a class leaves its registered name as it was until the string here is
 * changed as well.
 */
#include "vehicle/crash/crash_types.h"

#include "platform/core/engine.h"
#include "vehicle/crash/car_collision_detection_script.h"
#include "vehicle/crash/car_recover_timer.h"
#include "vehicle/crash/character_collision_detection.h"
#include "vehicle/health/car_blast_script.h"
#include "vehicle/health/vehicle_health_script.h"

namespace busline {

void registerCrashTypes(bl::Engine& engine) {
  engine.types().add<CarCollisionDetectionScript>("CarCollisionDetectionScript");
  engine.types().add<CharacterCollisionDetection>("CharacterCollisionDetection");
  engine.types().add<CarRecoverTimer>("CarRecoverTimer");
  engine.types().add<VehicleHealthScript>("VehicleHealthScript");
  engine.types().add<CarBlastScript>("CarBlastScript");
}

}  // namespace busline
