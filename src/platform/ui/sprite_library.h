#pragma once
// The "sprite" asset kind. A name is first one of the game's built-in UI
// sprites, painted in code into one shared atlas on first use (chunky shapes,
// dark ink outlines, one warm accent colour):
//   white, circle, panel, button, roundButton, pedalAccelerator (also "pedal"),
//   pedalBrake, handbrake, steeringWheel, arrowLeft, arrowRight, gearD, gearR,
//   horn, camera, pause, settings, soundOn, soundOff, musicOn, musicOff, star,
//   starEmpty, coin, lock, fuelGauge, healthBar, fillerBar, ok, close, caution,
//   turnAround, level1 ... level13
// else a texture of that name (textures/NAME.png) shown whole.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace bl {

class Engine;

std::vector<std::string> builtinSpriteNames();
void registerSpriteKind(Engine& engine);

}  // namespace bl
