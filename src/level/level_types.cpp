/*
 * Enters the level scene's component classes in the engine's type registry, each under a string
 * equal to its class name; the string is separate from the class, so renaming one does not rename
 * the other.
 */
#include "level/level_types.h"

#include "level/hud_settings.h"
#include "level/level_manager_script.h"
#include "level/level_script.h"
#include "level/pause_script.h"
#include "level/player_car_spawner_script.h"
#include "level/sheet_fade.h"
#include "platform/core/engine.h"

namespace busline {

void registerLevelTypes(bl::Engine& engine) {
  engine.types().add<LevelScript>("LevelScript");
  engine.types().add<LevelManagerScript>("LevelManagerScript");
  engine.types().add<PlayerCarSpawnerScript>("PlayerCarSpawnerScript");
  engine.types().add<HUDSettings>("HUDSettings");
  engine.types().add<PauseScript>("PauseScript");
  engine.types().add<PauseOpener>("PauseOpener");
  engine.types().add<SheetFade>("SheetFade");
}

}  // namespace busline
