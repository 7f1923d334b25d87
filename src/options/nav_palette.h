#pragma once
// The colours of what the player steers by: the current and later route
// gates, the bays and the navigation arrow. The colour-blind-safe set keeps
// to hues told apart with any colour vision (blue, reddish purple, yellow);
// shapes tell them apart as well (a gate is an arch, a bay a downward arrow,
// the arrow to a bay carries a square block).
#include "platform/math/color.h"

namespace busline {

struct NavPalette {
  bl::Color currentGate;
  bl::Color nextGate;
  bl::Color laterGate;
  bl::Color arrowToGate;
  bl::Color arrowToBay;
};

const NavPalette& navPalette(bool colourBlindSafe);

}  // namespace busline
