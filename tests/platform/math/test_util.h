// Shared matchers for the math tests.
#pragma once
#include <gtest/gtest.h>

#include <ostream>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {
// These operators stand in namespace bl so that argument-dependent lookup finds them from the
// macros below and from inside gtest.
inline std::ostream& operator<<(std::ostream& o, Vec2 v) {
  return o << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& o, Vec3 v) {
  return o << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& o, Quat q) {
  return o << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
}  // namespace bl

// The message operands are evaluated again when the check fails, so pass expressions without side
// effects.
#define EXPECT_VEC_NEAR(a, b, eps) EXPECT_TRUE(bl::approximately((a), (b), (eps))) << (a) << " vs " << (b)
#define EXPECT_QUAT_NEAR(a, b, eps) EXPECT_TRUE(bl::approximately((a), (b), (eps))) << (a) << " vs " << (b)
// Angles equal modulo 360.
#define EXPECT_ANGLE_NEAR(a, b, eps) \
  EXPECT_NEAR(bl::deltaAngle((a), (b)), 0.0f, (eps)) << (a) << " vs " << (b)
