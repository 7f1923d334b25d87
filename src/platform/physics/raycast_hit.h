#pragma once
// Ray queries: what to look for and what was hit.
#include <cstdint>

#include "platform/math/mathf.h"
#include "platform/math/vec.h"

namespace bl {

class Collider;
class Object;
class RigidBody;

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t layerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? 1u << layer : 0u;
}

struct RayQuery {
  float maxDistance = kInfinity;          // m; infinite rays stop at the world's edge (10 km)
  uint32_t layerMask = kAllLayers;        // bit i: colliders on object layer i can be hit
  bool hitTriggers = true;                // trigger volumes count as hits
  bool hitWheels = false;                 // wheel colliders (as spheres of their radius) count as hits
  const RigidBody* ignoreBody = nullptr;  // colliders of this body (and its wheels) are skipped
};

// Valid for the rest of the frame (destroys take effect at its end).
struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;        // the collider's object
  RigidBody* rigidBody = nullptr;  // the collider's rigid body, nullptr when static
  Vec3 point;                      // world
  Vec3 normal;                     // unit, facing the ray's origin
  float distance = 0;              // m from the ray's origin
};

}  // namespace bl
