/*
 * Adds the option components, the ghost run and the route guide to the engine's type registry,
 * each under the name of its class.
 */
#include "options/options_types.h"

#include "ghost/ghost_run.h"
#include "navaid/route_guide.h"
#include "options/options_effects.h"
#include "options/options_panel.h"
#include "platform/core/engine.h"

namespace busline {

void registerPlayerAidTypes(bl::Engine& engine) {
  engine.types().add<OptionsEffects>("OptionsEffects");
  engine.types().add<OptionsPanel>("OptionsPanel");
  engine.types().add<GhostRun>("GhostRun");
  engine.types().add<RouteGuide>("RouteGuide");
}

}  // namespace busline
