#pragma once
// The "sprite" asset kind. A name is first one of the game's UI sprites, drawn
// as SVG files in assets/sprites and packed at build time into one atlas
// (sprites/atlas.png with its index atlas.json, see tools/pack_sprites.cpp):
//   white, circle, panel, button, roundButton, pedalAccelerator (also "pedal"),
//   pedalBrake, handbrake, steeringWheel, arrowLeft, arrowRight, gearD, gearR,
//   horn, camera, pause, settings, soundOn, soundOff, musicOn, musicOff, star,
//   starEmpty, coin, lock, fuelGauge, healthBar, fillerBar, ok, close, caution,
//   turnAround, level1 ... level13
// else a texture of that name (textures/NAME.png) shown whole.
//
// The atlas is read on the first lookup, from the folder named by the
// BUSLINE_SPRITES environment variable, else sprites/ beside the executable,
// else the build's own sprites folder. When it cannot be read, that is logged
// once and every sprite that is not a texture shows as plain white, so the
// game still runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace bl {

class Engine;

// The folder the atlas is read from (see above).
std::string spriteAtlasFolder();
// The sprites the atlas holds, by name; empty when it cannot be read.
std::vector<std::string> builtinSpriteNames();
void registerSpriteKind(Engine& engine);
// The same with the atlas read from `atlasFolder`.
void registerSpriteKind(Engine& engine, const std::string& atlasFolder);

}  // namespace bl
