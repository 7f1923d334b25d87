#pragma once
// Private: exact ray tests against boxes, spheres and capsules. Bullet's own
// ray test for convex shapes iterates and misses by centimetres on large
// boxes (a ground slab), which a wheel would feel as noise; these are exact.
#include <btBulletDynamicsCommon.h>

namespace bl::physics_detail {

// Tests the ray from -> to against a shape placed at `pose`. Returns false when the
// shape is not one of the three (Bullet must test it); otherwise `hit` tells whether
// the ray enters the shape, with the fraction along the ray and the world normal. A
// ray that starts inside does not hit.
bool rayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& to, bool& hit, float& fraction, btVector3& normal);

}  // namespace bl::physics_detail
