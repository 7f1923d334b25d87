/*
 * Adds up octaves of noise into a two-axis offset, then scales the sum by one burst factor and the
 * amplitude.
 */
#include "vehicle/cameras/noise_gen.h"

#include <cmath>

#include "platform/math/noise.h"

namespace busline {

namespace {
// Per-axis offsets the shake was tuned with.
constexpr float kBiasX = 0.0352f;
constexpr float kBiasY = 0.0345f;
}  // namespace

bl::Vec2 NoiseGen::Shake2D(float amplitude, float frequency, int octaves, float persistance, float lacunarity,
                           float burstFrequency, int burstContrast, float time) {
  if (octaves < 1) return {};
  const float tb = time / (1 - burstFrequency);
  const float burst = std::pow(bl::perlinNoise(tb, tb), static_cast<float>(burstContrast));
  bl::Vec2 sum;
  float total = 0;
  float a = 1;
  float f = frequency;
  for (int i = 0; i < octaves; ++i) {
    const float x = time / (1 - f) / 10;
    // A sample of 0.5 becomes 2 * 0.5352 - 1 = 0.0704. The swapped arguments give y a different
    // path through the noise.
    sum.x += a * (2 * (bl::perlinNoise(x, 0.5f) + kBiasX) - 1);
    sum.y += a * (2 * (bl::perlinNoise(0.5f, x) + kBiasY) - 1);
    total += a;
    f *= lacunarity;
    a *= persistance;
  }
  // With 3 octaves and persistance 0.5, total is 1.75; dividing by it keeps extra octaves from
  // enlarging the shake.
  return sum * burst / total * amplitude;
}

}  // namespace busline
