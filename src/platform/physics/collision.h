#pragma once
// What a collision event tells the components of each side.
#include <vector>

#include "platform/math/vec.h"

namespace bl {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
  Vec3 point;            // world position, midway between the two surfaces
  Vec3 normal;           // unit, pointing from the other collider towards this one
  float separation = 0;  // m; negative while the surfaces overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Passed by reference during the event; the pointers are valid for the rest of
// the frame (destroys take effect at its end).
struct Collision {
  Collider* collider = nullptr;        // the other collider
  Object* object = nullptr;            // the other collider's object
  RigidBody* rigidBody = nullptr;      // the other collider's rigid body; nullptr when it is static
  Collider* thisCollider = nullptr;    // the collider of the receiving side
  std::vector<ContactPoint> contacts;  // at least one on enter and stay; empty on exit
  Vec3 relativeVelocity;               // m/s: the other side's velocity minus this side's at the first
                                       // contact, taken before the step resolved the contact
};

}  // namespace bl
