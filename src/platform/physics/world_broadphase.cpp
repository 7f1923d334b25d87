// Broad-phase boxes of what moves. Bullet refits a moving proxy as soon as it
// leaves its box, widened by 5 cm only, and every refit walks the whole static
// tree again; a car at town speed would do that nearly every step, six times
// over (its body, its sensor and its four wheel spheres). We widen the box
// ahead of the motion instead, so a refit happens every dozen steps or so.
// Bullet still updates every awake object itself each step: when a box here
// was not widened in time, it refits as it always did, so this only saves work
// and never loses a contact.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace bl::physics_detail {
namespace {

constexpr float kWidenMargin = 0.25f;      // m on every side
constexpr float kLookAheadSeconds = 0.3f;  // of motion the box covers ahead
constexpr float kMaxLookAhead = 6;         // m: a body flung away does not drag a street along
constexpr float kHugeBox = 1e6f;           // m^2 of box diagonal: Bullet leaves such boxes alone

}  // namespace

void WorldImpl::widenMovingBox(btCollisionObject& object, const btVector3& velocity) {
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  if (!proxy || !proxy->leaf || object.getWorldArrayIndex() < 0) return;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  // What Bullet adds for its contact threshold, so that its own update finds the box fitting.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if ((hi - lo).length2() > kHugeBox) return;
  if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) return;
  const btVector3 margin(kWidenMargin, kWidenMargin, kWidenMargin);
  lo -= margin;
  hi += margin;
  for (int axis = 0; axis < 3; ++axis) {
    const float ahead = std::clamp(velocity[axis] * kLookAheadSeconds, -kMaxLookAhead, kMaxLookAhead);
    if (ahead > 0) {
      hi[axis] += ahead;
    } else {
      lo[axis] += ahead;
    }
  }
  broadphase->setAabb(proxy, lo, hi, dispatcher.get());
}

}  // namespace bl::physics_detail
