#include "options/nav_palette.h"

namespace busline {

namespace {

// The standard gates match their built-in looks: green now, orange next, light orange later.
constexpr NavPalette kStandard{{0.2f, 0.9f, 0.35f, 0.95f},
                               {1.0f, 0.55f, 0.1f, 0.95f},
                               {1.0f, 0.8f, 0.5f, 0.8f},
                               {0.2f, 0.9f, 0.35f, 1},
                               {1.0f, 0.78f, 0.16f, 1}};
constexpr NavPalette kColourBlindSafe{{0.0f, 0.45f, 0.70f, 0.95f},
                                      {0.80f, 0.47f, 0.65f, 0.95f},
                                      {0.80f, 0.80f, 0.85f, 0.8f},
                                      {0.0f, 0.45f, 0.70f, 1},
                                      {0.94f, 0.89f, 0.26f, 1}};

}  // namespace

const NavPalette& navPalette(bool colourBlindSafe) {
  return colourBlindSafe ? kColourBlindSafe : kStandard;
}

}  // namespace busline
