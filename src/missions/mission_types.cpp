/*
 * Makes the mission components known to the engine's type registry, each under a string equal to
 * its class name. A component added to the mission set needs its own line here to be found under
 * its name in that registry.
 */
#include "missions/mission_types.h"

#include "missions/auto_type.h"
#include "missions/car_body_collision_script.h"
#include "missions/check_points_script.h"
#include "missions/checkpoint_anim_script.h"
#include "missions/objective_dialog_script.h"
#include "missions/spot_activation_script.h"
#include "missions/time_script.h"
#include "platform/core/engine.h"

namespace busline {

void registerMissionTypes(bl::Engine& engine) {
  engine.types().add<AutoType>("AutoType");
  engine.types().add<ObjectiveDialogScript>("ObjectiveDialogScript");
  engine.types().add<CheckPointsScript>("CheckPointsScript");
  engine.types().add<CarBodyCollisionScript>("CarBodyCollisionScript");
  engine.types().add<CheckpointAnimScript>("CheckpointAnimScript");
  engine.types().add<SpotActivationScript>("SpotActivationScript");
  engine.types().add<TimeScript>("TimeScript");
}

}  // namespace busline
