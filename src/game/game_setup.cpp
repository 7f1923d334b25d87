#include "game/game_setup.h"

#include "platform/core/engine.h"

namespace busline {

void registerGame(bl::Engine&) {}

}  // namespace busline
