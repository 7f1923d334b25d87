/*
 * Reads and replaces the whole layer collision matrix. Setting it first makes the masks symmetric,
 * then stores them, and refreshes colliders and bodies only if a mask changed.
 */
#include "platform/physics/layer_matrix.h"

#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace bl {

LayerMatrix layerMatrix(const PhysicsWorld& world) {
  LayerMatrix m{};
  for (int i = 0; i < kLayerCount; ++i) m[i] = world.layerCollisionMask(i);
  return m;
}

void setLayerMatrix(PhysicsWorld& world, const LayerMatrix& masks) {
  LayerMatrix symmetric{};
  for (int i = 0; i < kLayerCount; ++i) {
    for (int j = 0; j < kLayerCount; ++j) {
      // If layer 2 lists 5 but 5 doesn't list 2, neither row gets the bit.
      if ((masks[i] & layerBit(j)) && (masks[j] & layerBit(i))) symmetric[i] |= layerBit(j);
    }
  }
  physics_detail::WorldImpl& impl = world.impl();
  bool changed = false;
  for (int i = 0; i < kLayerCount; ++i) {
    changed = changed || impl.layerMasks[i] != symmetric[i];
    impl.layerMasks[i] = symmetric[i];
  }
  if (!changed) return;
  // Pairs Bullet already found are filtered again from the next step on.
  for (auto& r : impl.colliders) impl.resetPairsOf(r->object.get());
  // Runs after all the masks are stored, so no body is refreshed against a half-written matrix.
  for (auto& body : impl.bodies) impl.bodyChanged(*body);
}

}  // namespace bl
