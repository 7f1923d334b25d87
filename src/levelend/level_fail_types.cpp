/*
 * Registers the component types for failing a level: the crash group through its own function,
 * then the level-failed screen.
 */
#include "levelend/level_fail_types.h"

#include "levelend/level_fail_script.h"
#include "platform/core/engine.h"
#include "vehicle/crash/crash_types.h"

namespace busline {

void registerFailureTypes(bl::Engine& engine) {
  registerCrashTypes(engine);
  engine.types().add<LevelFailScript>("LevelFailScript");
}

}  // namespace busline
