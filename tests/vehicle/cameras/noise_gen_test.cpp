// The shake signal by what a player sees: it stays within its amplitude, moves
// smoothly from frame to frame, comes and goes, and dies away with its amplitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vehicle/cameras/noise_gen.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60;  // s
constexpr int kFrames = 60 * 60;     // a minute of frames

struct Signal {
  float amplitude = 1, frequency = 0.98f;
  int octaves = 2;
  float persistance = 0.2f, lacunarity = 20, burstFrequency = 0.5f;
  int burstContrast = 2;

  bl::Vec2 at(float time) const {
    return NoiseGen::Shake2D(amplitude, frequency, octaves, persistance, lacunarity, burstFrequency,
                             burstContrast, time);
  }
};

// The defaults, the camera rig's cobble shake and a few others around them.
const Signal kSignals[] = {
    {},
    {1.2f, 0.98f, 2, 0.4f, 1.01f, 0.5f, 1},
    {0.3f, 0.9f, 3, 0.7f, 3, 0.2f, 1},
    {1, 0.98f, 1, 0.2f, 20, 0.8f, 3},
};

TEST(NoiseGenShake2D, StaysWithinItsAmplitudeAndUsesAGoodShareOfIt) {
  for (const Signal& s : kSignals) {
    SCOPED_TRACE(testing::Message() << "amplitude " << s.amplitude << ", frequency " << s.frequency);
    float most = 0;
    for (int i = 0; i < kFrames; ++i) {
      const bl::Vec2 v = s.at(static_cast<float>(i) * kFrame);
      // Each axis is biased by a few hundredths of its amplitude.
      ASSERT_LE(std::fabs(v.x), 1.1f * s.amplitude) << "at frame " << i;
      ASSERT_LE(std::fabs(v.y), 1.1f * s.amplitude) << "at frame " << i;
      most = std::max({most, std::fabs(v.x), std::fabs(v.y)});
    }
    EXPECT_GT(most, 0.25f * s.amplitude) << "a shake too small to see";
  }
}

TEST(NoiseGenShake2D, MovesSmoothlyFromFrameToFrame) {
  for (const Signal& s : kSignals) {
    SCOPED_TRACE(testing::Message() << "amplitude " << s.amplitude << ", frequency " << s.frequency);
    float largestStep = 0, travelled = 0;
    bl::Vec2 last = s.at(0);
    for (int i = 1; i < kFrames; ++i) {
      const bl::Vec2 v = s.at(static_cast<float>(i) * kFrame);
      largestStep = std::max(largestStep, length(v - last));
      travelled += length(v - last);
      last = v;
    }
    // No jumps: a frame moves a small part of the range; yet it keeps moving.
    EXPECT_LT(largestStep, 0.35f * s.amplitude);
    EXPECT_GT(travelled, 5 * s.amplitude);
  }
}

TEST(NoiseGenShake2D, ComesAndGoesInBursts) {
  const Signal s;
  // Over each second take the largest offset: some seconds shake hard, others hardly.
  float quietest = 1e9f, strongest = 0;
  for (int second = 0; second < 60; ++second) {
    float most = 0;
    for (int i = 0; i < 60; ++i)
      most = std::max(most, length(s.at(static_cast<float>(second * 60 + i) * kFrame)));
    quietest = std::min(quietest, most);
    strongest = std::max(strongest, most);
  }
  EXPECT_LT(quietest, 0.5f * strongest);
}

TEST(NoiseGenShake2D, DiesAwayWithItsAmplitudeAndFinerOctavesWeighLess) {
  for (float time : {0.5f, 3.3f, 47.0f}) {
    SCOPED_TRACE(time);
    Signal s;
    const bl::Vec2 full = s.at(time);
    // The rig scales the amplitude by the bus's speed: half the speed, half the shake; standing, none.
    for (float share : {0.5f, 0.1f, 0.0f}) {
      Signal weaker = s;
      weaker.amplitude = share * s.amplitude;
      EXPECT_NEAR(length(weaker.at(time)), share * length(full), 1e-5f);
    }
    // A second octave that weighs nothing leaves the first alone.
    Signal one = s, silentSecond = s;
    one.octaves = 1;
    silentSecond.persistance = 0;
    EXPECT_NEAR(length(silentSecond.at(time) - one.at(time)), 0, 1e-6f);
    EXPECT_EQ(s.at(time), s.at(time)) << "the same moment gives the same offset";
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
