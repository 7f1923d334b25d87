/*
 * Registers the hazard components with the engine's type registry under fixed strings. The strings
 * are independent of the class names as far as the compiler knows, so renaming a class leaves its
 * registered name as it was. A new hazard component needs a line here to be found by name.
 */
#include "hazards/hazard_types.h"

#include "hazards/bomb_script.h"
#include "hazards/gangsters_script.h"
#include "hazards/health_gauge_switch.h"
#include "hazards/police_backup_time_script.h"
#include "hazards/police_shooting_script.h"
#include "hazards/police_siren_lights_script.h"
#include "hazards/road_walker_script.h"
#include "hazards/shootig_script.h"
#include "platform/core/engine.h"

namespace busline {

void registerHazardTypes(bl::Engine& engine) {
  engine.types().add<BombScript>("BombScript");
  engine.types().add<PoliceBackupTimeScript>("PoliceBackupTimeScript");
  engine.types().add<ShootigScript>("ShootigScript");
  engine.types().add<GangstersScript>("GangstersScript");
  engine.types().add<PoliceShootingScript>("PoliceShootingScript");
  engine.types().add<PoliceSirenLightsScript>("PoliceSirenLightsScript");
  engine.types().add<HealthGaugeSwitch>("HealthGaugeSwitch");
  engine.types().add<RoadWalkerScript>("RoadWalkerScript");
}

}  // namespace busline
