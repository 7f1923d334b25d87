/*
 * Sweeps a ball from the pivot to the wanted camera position and keeps the free part of that
 * distance as a share between calls, cutting it at once and letting it grow back gradually.
 */
#include "vehicle/cameras/camera_pull_in.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline {

bl::Vec3 CameraPullIn::place(bl::PhysicsWorld* world, const CameraPullInSettings& settings, bl::Vec3 pivot,
                             bl::Vec3 wanted, const bl::RigidBody* bus, float dt,
                             const CameraOccluders* occluders) {
  const bl::Vec3 line = wanted - pivot;
  const float distance = length(line);
  if ((!world && !occluders) || !(settings.radius > 0) || distance < 1e-3f) {
    share_ = 1;
    return wanted;
  }
  float room = 1;
  if (world) {
    bl::RayQuery query;
    query.maxDistance = distance;
    query.hitTriggers = false;
    query.ignoreBody = bus;
    bl::RaycastHit hit;
    if (world->sphereCast(pivot, settings.radius, line, hit, query)) room = hit.distance / distance;
  }
  float crown = 0;
  if (occluders && occluders->sweep(pivot, wanted, settings.radius, crown))
    room = std::min(room, crown / distance);
  if (room < share_) {
    share_ = room;
  } else {
    // The gap to `room` shrinks by exp(-rate * dt): with rate 2, dt 0.5, room 1 and share 0.4 the
    // new share is 1 - 0.6 * 0.37, about 0.78.
    share_ = room + (share_ - room) * std::exp(-std::max(settings.easeOutRate, 0.0f) * dt);
  }
  share_ = std::clamp(share_, 0.0f, 1.0f);
  return pivot + line * share_;
}

}  // namespace busline
