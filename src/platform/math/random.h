#pragma once
#include <cstdint>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

// PCG32 (pcg_setseq_64_xsh_rr_32, fixed stream): same sequence on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint32_t nextU32();
  // Uniform in [minInclusive, maxExclusive); returns min when max <= min.
  int range(int minInclusive, int maxExclusive);
  // Uniform between the bounds, both reachable; swapped bounds allowed.
  float range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included (24-bit resolution).
  float value() { return unitFromBits(nextU32()); }
  Vec2 insideUnitCircle();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Quat rotation();  // uniformly distributed unit quaternion

  // The whole generator state: a replay starts a level from the same point of the sequence.
  uint64_t state() const { return state_; }
  void setState(uint64_t state) { state_ = state; }

  // The mapping value() uses: top 24 bits / (2^24 - 1); 0 -> 0.0f, 0xFFFFFFFF -> 1.0f.
  static constexpr float unitFromBits(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

 private:
  uint64_t state_ = 0;
  static constexpr uint64_t kInc = (54u << 1) | 1u;  // stream 54 of the PCG reference
};

}  // namespace bl
