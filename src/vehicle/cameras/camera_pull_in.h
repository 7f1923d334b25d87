#pragma once
// Keeps a trailing camera on the bus's side of whatever stands between them:
// a sphere swept from a pivot above the bus towards the wanted camera position
// (solid colliders only, never triggers nor the bus itself, and the camera
// occluders such as tree crowns) gives the room there is. The camera is
// pulled in to it at once, so that no wall is ever seen from inside, and eased
// back out when the way clears.
#include "platform/math/vec.h"

namespace bl {
class PhysicsWorld;
class RigidBody;
}  // namespace bl

namespace busline {

class CameraOccluders;

struct CameraPullInSettings {
  float radius = 0.4f;    // m of room kept around the camera; 0 switches the pull-in off
  float easeOutRate = 2;  // 1/s: the remaining way back out shrinks by e each 1/rate seconds
};

class CameraPullIn {
 public:
  // Where the camera goes this frame: `wanted` or a point on the line from `pivot` towards it.
  bl::Vec3 place(bl::PhysicsWorld* world, const CameraPullInSettings& settings, bl::Vec3 pivot,
                 bl::Vec3 wanted, const bl::RigidBody* bus, float dt,
                 const CameraOccluders* occluders = nullptr);
  // Share of the wanted distance the camera is at, 0..1 (1: not pulled in).
  float share() const { return share_; }
  void reset() { share_ = 1; }

 private:
  float share_ = 1;
};

}  // namespace busline
