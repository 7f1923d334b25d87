/*
 * Checks a seeded generator from its raw bits up to the floats, vectors and rotations drawn from
 * it. Fixed outputs pin the bit stream, and repeated seeds must repeat the draws. The mapping from
 * bits to a float is also tested without a generator, so its ends can be fed in directly. The
 * statistical checks use fixed seeds, so their outcome doesn't vary between runs.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "test_util.h"

namespace bl {
namespace {

TEST(Random, MatchesPcg32Reference) {
  // pcg32-demo output for pcg32_srandom(42, 54).
  Random r(42);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected) EXPECT_EQ(r.nextU32(), e);
}

TEST(Random, DeterministicForSeed) {
  Random a(7), b(7), c(8);
  std::vector<uint32_t> sa, sc;
  for (int i = 0; i < 100; ++i) {
    const uint32_t va = a.nextU32();
    EXPECT_EQ(va, b.nextU32());
    sa.push_back(va);
    sc.push_back(c.nextU32());
  }
  EXPECT_NE(sa, sc);
  a.setSeed(7);
  EXPECT_EQ(a.nextU32(), sa[0]);
  Random d;  // default seed 1
  Random e(1);
  // Both objects make the same calls in the same order, so value() also compares the state that
  // range() left behind.
  EXPECT_EQ(d.range(0, 1000), e.range(0, 1000));
  EXPECT_EQ(d.value(), e.value());
}

TEST(Random, IntRangeExcludesTopAndCoversAll) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {{0, 10}, {-3, 3}, {5, 6}, {-100, -90}, {0, 2}};
  Random r(99);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = r.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    // 5000 draws over at most ten values leave practically no chance of a gap, so {-3, 3} must
    // yield all six of -3 to 2.
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo) << c.lo << ".." << c.hi;
  }
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  for (int i = 0; i < 100; ++i) {
    // The width of this range, 2^32 - 1, doesn't fit in an int, so a signed hi - lo would
    // overflow.
    const int v = r.range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
  }
}

TEST(Random, ValueMappingReachesBothEnds) {
  EXPECT_EQ(Random::unitFromBits(0u), 0.0f);
  EXPECT_EQ(Random::unitFromBits(0xFFu), 0.0f);  // low 8 bits ignored
  EXPECT_EQ(Random::unitFromBits(0xFFFFFFFFu), 1.0f);
  EXPECT_EQ(Random::unitFromBits(0xFFFFFF00u), 1.0f);
  // Without its low 8 bits this is 0xFFFFFE, one step below the top value 0xFFFFFF, so the result
  // must stay under 1.
  EXPECT_LT(Random::unitFromBits(0xFFFFFEFFu), 1.0f);
  EXPECT_GT(Random::unitFromBits(0x100u), 0.0f);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  // Seeds found by searching seeds 0.. for a first value() of exactly 0 and exactly 1.
  constexpr uint64_t kFirstZero = 7926344, kFirstOne = 72881006;
  EXPECT_EQ(Random(kFirstZero).value(), 0.0f);
  EXPECT_EQ(Random(kFirstOne).value(), 1.0f);
  struct Case {
    float a, b;
  };
  const Case cases[] = {{0.1f, 0.3f}, {-5.5f, 2.25f}, {3.0f, -1.7f}, {1e-3f, 1e6f}, {2.0f, 2.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Random(kFirstZero).range(c.a, c.b), c.a) << c.a << ".." << c.b;
    EXPECT_EQ(Random(kFirstOne).range(c.a, c.b), c.b) << c.a << ".." << c.b;
    Random r(5);
    for (int i = 0; i < 2000; ++i) {
      const float v = r.range(c.a, c.b);
      ASSERT_GE(v, std::min(c.a, c.b));
      ASSERT_LE(v, std::max(c.a, c.b));
    }
  }
  Random r(11);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 uniform draws has a standard error near 0.002, so the tolerance is about
  // five of them.
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(Random, GeometricSamples) {
  Random r(3);
  Vec3 mean{};
  for (int i = 0; i < 5000; ++i) {
    ASSERT_LE(sqrLength(r.insideUnitCircle()), 1.0f);
    const Vec3 in = r.insideUnitSphere();
    ASSERT_LE(sqrLength(in), 1.0f);
    const Vec3 on = r.onUnitSphere();
    ASSERT_NEAR(length(on), 1.0f, 1e-5f);
    mean += on;
    const Quat q = r.rotation();
    ASSERT_NEAR(dot(q, q), 1.0f, 1e-5f);
  }
  // The mean of 5000 independent unit vectors has a typical length of 1 / sqrt(5000), about 0.014.
  EXPECT_LT(length(mean / 5000.0f), 0.05f);  // no direction preferred
}

}  // namespace
}  // namespace bl
