#pragma once
// Private: conversions between the engine's maths and Bullet's. Both use the
// same component order and the same quaternion product, so nothing flips.
#include <btBulletDynamicsCommon.h>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl::physics_detail {

inline btVector3 toBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vec3 position, Quat rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

}  // namespace bl::physics_detail
