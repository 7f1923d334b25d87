/*
 * Checks the 2D noise function for range, mean, continuity, period and fixed values. The range and
 * continuity tests sweep grids with fractional steps, so samples fall at many different places
 * inside the lattice cells, and the fixed values pin the exact pattern.
 */
#include "platform/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bl {
namespace {

TEST(Noise, StaysInUnitRangeOverGrid) {
  float lo = 1, hi = 0;
  double sum = 0;
  int n = 0;
  for (float y = -300; y < 300; y += 0.73f)
    for (float x = -300; x < 300; x += 0.37f) {
      const float v = perlinNoise(x, y);
      // ASSERT stops at the first bad sample; the grid has over a million.
      ASSERT_GE(v, 0.0f) << x << "," << y;
      ASSERT_LE(v, 1.0f) << x << "," << y;
      lo = std::min(lo, v), hi = std::max(hi, v);
      sum += v, ++n;
    }
  EXPECT_LT(lo, 0.2f);  // actually varies
  EXPECT_GT(hi, 0.8f);
  EXPECT_NEAR(sum / n, 0.5, 0.02);
}

TEST(Noise, IsContinuous) {
  const float h = 1e-3f;
  for (float y = -20; y < 20; y += 0.31f)
    for (float x = -20; x < 20; x += 0.29f) {
      const float v = perlinNoise(x, y);
      // With h = 1e-3 this allows a slope of up to 4 along each axis.
      ASSERT_LT(std::fabs(perlinNoise(x + h, y) - v), 4e-3f) << x << "," << y;
      ASSERT_LT(std::fabs(perlinNoise(x, y + h) - v), 4e-3f) << x << "," << y;
    }
  // Across a lattice line there is no seam either.
  for (float y = 0.1f; y < 5; y += 0.4f)
    EXPECT_NEAR(perlinNoise(3.0f - 1e-4f, y), perlinNoise(3.0f, y), 1e-3f);
}

TEST(Noise, DeterministicPeriodicAndKnownValues) {
  EXPECT_EQ(perlinNoise(1.0f, 2.0f), 0.5f);  // zero at lattice points
  EXPECT_EQ(perlinNoise(-7.0f, 0.0f), 0.5f);
  // Values from an independent Python implementation of the same algorithm.
  struct Case {
    float x, y, v;
  };
  const Case known[] = {{0.5f, 0.5f, 0.5625f},
                        {1.25f, 3.75f, 0.4495816f},
                        {-7.3f, 2.1f, 0.384075f},
                        {100.6f, -50.2f, 0.5872612f},
                        {0.1f, 0.9f, 0.552151f}};
  for (const Case& c : known) EXPECT_NEAR(perlinNoise(c.x, c.y), c.v, 2e-5f) << c.x << "," << c.y;
  for (float x = 0.05f; x < 10; x += 1.3f) {
    EXPECT_EQ(perlinNoise(x, 0.7f), perlinNoise(x, 0.7f));
    // The pattern repeats every 256 units on both axes. The comparison is approximate because
    // adding 256 costs the float some low bits of x.
    EXPECT_NEAR(perlinNoise(x + 256, 0.7f), perlinNoise(x, 0.7f), 1e-4f);
    EXPECT_NEAR(perlinNoise(x, 0.7f - 256), perlinNoise(x, 0.7f), 1e-4f);
  }
  EXPECT_EQ(perlinNoise(NAN, 1.0f), 0.5f);
  // 1e20 is outside int range, where a plain float-to-int cast is undefined. The check also fails
  // on NaN.
  EXPECT_GE(perlinNoise(1e20f, -1e20f), 0.0f);
}

}  // namespace
}  // namespace bl
