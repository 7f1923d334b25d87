#pragma once
// What the --monkey soak knows of the game's screens: which buttons lead on
// into a level (picked more often, so that random play gets past the menus),
// which must never be pressed (quitting ends the soak), the keys the game
// reads, and where the player is.
#include "platform/app/monkey.h"

namespace busline {

bl::MonkeyHooks monkeyTuning();

}  // namespace busline
