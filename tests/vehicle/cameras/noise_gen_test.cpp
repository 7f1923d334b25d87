// The shake signal: one octave, octave weighting and out-of-range arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/noise.h"
#include "vehicle/cameras/noise_gen.h"

namespace busline::test {
namespace {

TEST(NoiseGenShake2D, OneOctaveIsTheFirstOctaveTimesTheBurstAndTheAmplitude) {
  struct Case {
    float amplitude, frequency, persistance, lacunarity, burstFrequency;
    int burstContrast;
    float time;
  };
  const Case cases[] = {
      {1, 0.98f, 0.2f, 20, 0.5f, 2, 0.37f},
      {2.5f, 0.9f, 0.7f, 3, 0.2f, 1, 12.25f},
      {0.3f, 0.5f, 0, 0, 0.8f, 3, 101.5f},
      {1, 0.98f, 0.2f, 20, 0.5f, 0, 4.0f},  // no contrast: the burst is 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    const float x = c.time / (1 - c.frequency) / 10;
    const float tb = c.time / (1 - c.burstFrequency);
    const float burst = std::pow(bl::perlinNoise(tb, tb), static_cast<float>(c.burstContrast));
    const float ex = (2 * (bl::perlinNoise(x, 0.5f) + 0.0352f) - 1) * burst * c.amplitude;
    const float ey = (2 * (bl::perlinNoise(0.5f, x) + 0.0345f) - 1) * burst * c.amplitude;
    const bl::Vec2 s = NoiseGen::Shake2D(c.amplitude, c.frequency, 1, c.persistance, c.lacunarity,
                                         c.burstFrequency, c.burstContrast, c.time);
    EXPECT_NEAR(s.x, ex, 1e-6f);
    EXPECT_NEAR(s.y, ey, 1e-6f);
  }
}

TEST(NoiseGenShake2D, OctavesAreWeightedAndNormalised) {
  for (float time : {0.5f, 3.3f, 47.0f}) {
    SCOPED_TRACE(time);
    const bl::Vec2 one = NoiseGen::Shake2D(1, 0.98f, 1, 0.2f, 20, 0.5f, 2, time);
    // A second octave of weight 0 changes nothing.
    const bl::Vec2 silentSecond = NoiseGen::Shake2D(1, 0.98f, 2, 0, 20, 0.5f, 2, time);
    EXPECT_NEAR(silentSecond.x, one.x, 1e-6f);
    EXPECT_NEAR(silentSecond.y, one.y, 1e-6f);
    // A second octave of equal weight at the same frequency averages to the first.
    const bl::Vec2 sameTwice = NoiseGen::Shake2D(1, 0.98f, 2, 1, 1, 0.5f, 2, time);
    EXPECT_NEAR(sameTwice.x, one.x, 1e-6f);
    EXPECT_NEAR(sameTwice.y, one.y, 1e-6f);
    // The amplitude scales the offset.
    const bl::Vec2 doubled = NoiseGen::Shake2D(2, 0.98f, 2, 0.2f, 20, 0.5f, 2, time);
    const bl::Vec2 single = NoiseGen::Shake2D(1, 0.98f, 2, 0.2f, 20, 0.5f, 2, time);
    EXPECT_NEAR(doubled.x, 2 * single.x, 1e-6f);
    EXPECT_NEAR(doubled.y, 2 * single.y, 1e-6f);
  }
}

TEST(NoiseGenShake2D, OutOfRangeArgumentsGiveFiniteOffsets) {
  struct Case {
    const char* name;
    float frequency, burstFrequency;
    int octaves;
    bool still;  // no shake at all
  };
  const Case cases[] = {
      {"no octaves", 0.98f, 0.5f, 0, true},
      {"negative octaves", 0.98f, 0.5f, -3, true},
      {"frequency of 1", 1, 0.5f, 2, false},
      {"burst frequency of 1", 0.98f, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float time : {0.0f, 2.5f}) {
      const bl::Vec2 s = NoiseGen::Shake2D(1, c.frequency, c.octaves, 0.2f, 20, c.burstFrequency, 2, time);
      EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << s.x << ", " << s.y;
      if (c.still) {
        EXPECT_EQ(s, bl::Vec2{});
      }
    }
  }
}

}  // namespace
}  // namespace busline::test
