/*
 * Generates a repeatable random sequence and shapes it into ranges, points and rotations. All
 * draws go through nextU32, which advances the single state word, so the order and number of calls
 * decide later results.
 */
#include "platform/math/random.h"

#include <algorithm>
#include <cmath>

namespace bl {

void Random::setSeed(uint64_t seed) {  // pcg32_srandom_r(seed, 54)
  state_ = 0;
  nextU32();
  state_ += seed;
  nextU32();
}

uint32_t Random::nextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + kInc;
  // The output comes from the state before the step, and its top five bits choose the rotation.
  // The mask on the left shift avoids an undefined shift by 32 when rot is 0.
  const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // This is 2^32 mod bound. For bound 10 it is 6: dropping 0 to 5 leaves 4294967290 values, a
  // multiple of 10.
  const uint32_t threshold = (0u - bound) % bound;  // rejection keeps it unbiased
  uint32_t r;
  do r = nextU32();
  while (r < threshold);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % bound);
}

float Random::range(float a, float b) {
  const float t = value();
  const float r = a * (1.0f - t) + b * t;  // exact a at t = 0 and b at t = 1
  return std::clamp(r, std::min(a, b), std::max(a, b));
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    // Rejecting the square's corners keeps the density even, at the cost of a varying number of
    // draws.
    if (sqrLength(p) <= 1.0f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (sqrLength(p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float sq = sqrLength(p);
    // Points within 0.01 of the centre are redrawn, as their direction is poorly resolved.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Quat Random::rotation() {  // Shoemake's uniform quaternion
  const float u1 = value(), a = 2.0f * kPi * value(), b = 2.0f * kPi * value();
  const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
  return normalized(Quat{s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)});
}

}  // namespace bl
