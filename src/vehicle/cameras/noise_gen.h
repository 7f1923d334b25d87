#pragma once
// A camera shake signal: a few octaves of smooth noise on two axes, pulsed by
// a slow burst envelope so that the shaking comes and goes.
#include "platform/math/vec.h"

namespace busline {

class NoiseGen {
 public:
  // Offset at `time` (s), each axis about -amplitude..amplitude. Stateless: the
  // same arguments give the same offset. Fewer than 1 octave gives no shake.
  static bl::Vec2 Shake2D(float amplitude, float frequency, int octaves, float persistance, float lacunarity,
                          float burstFrequency, int burstContrast, float time);
};

}  // namespace busline
