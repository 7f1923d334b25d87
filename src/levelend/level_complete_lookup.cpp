/*
 * Fallback for a skipped camera flight: finds the level-complete screen by its component type,
 * activates its object and logs the reason whether or not one was found.
 */
#include "levelend/level_complete_lookup.h"

#include <string>

#include "levelend/level_complete_script.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

bool openLevelCompleteScreen(bl::Engine& engine, std::string_view why) {
  // The true argument takes in switched-off objects.
  auto* screen = engine.findObjectOfType<LevelCompleteScript>(true);
  if (!screen) {
    engine.log().error("level complete: " + std::string(why) +
                       ", and the scene has no level-complete screen");
    return false;
  }
  engine.log().warning("level complete: " + std::string(why) + "; the level-complete screen opens directly");
  screen->object().setActive(true);
  return true;
}

}  // namespace busline
