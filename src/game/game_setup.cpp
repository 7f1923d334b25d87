#include "game/game_setup.h"

#include "platform/core/engine.h"

namespace busline {

void registerGame(bl::Engine&) {}

bl::AppHooks gameHooks() {
  bl::AppHooks hooks;
  hooks.version = "0.1.0";
  hooks.bootScene = "Sandbox";
  hooks.registerGame = registerGame;
  return hooks;
}

}  // namespace busline
