#pragma once
// The whole collision matrix at once. Changing one pair of layers makes the
// broad phase look at every collider again; a matrix read from data changes
// dozens of pairs, so it is set in one go and the colliders are looked at once.
#include <array>
#include <cstdint>

#include "platform/physics/raycast_hit.h"

namespace bl {

class PhysicsWorld;

// Bit j of masks[i]: layer i collides with layer j. Made symmetric (a pair collides only when both
// sides say so).
using LayerMatrix = std::array<uint32_t, kLayerCount>;

LayerMatrix layerMatrix(const PhysicsWorld& world);
void setLayerMatrix(PhysicsWorld& world, const LayerMatrix& masks);

}  // namespace bl
