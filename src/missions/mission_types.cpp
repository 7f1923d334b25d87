#include "missions/mission_types.h"

#include "missions/auto_type.h"
#include "missions/objective_dialog_script.h"
#include "platform/core/engine.h"

namespace busline {

void registerMissionTypes(bl::Engine& engine) {
  engine.types().add<AutoType>("AutoType");
  engine.types().add<ObjectiveDialogScript>("ObjectiveDialogScript");
}

}  // namespace busline
