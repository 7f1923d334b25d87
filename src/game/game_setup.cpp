#include "game/game_setup.h"

#include "platform/core/engine.h"
#include "state/levels_data.h"
#include "state/sfx.h"

namespace busline {

void registerGame(bl::Engine& engine) {
  engine.types().add<LevelsData>("LevelsData");
  engine.types().add<Sfx>("Sfx");
}

bl::AppHooks gameHooks() {
  bl::AppHooks hooks;
  hooks.version = "0.1.0";
  hooks.bootScene = "Sandbox";
  hooks.registerGame = registerGame;
  return hooks;
}

}  // namespace busline
