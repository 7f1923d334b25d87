#pragma once
// Surface properties of a collider. Where two colliders touch, the contact
// uses the average of their frictions and of their bouncinesses.
#include "platform/core/field_traits.h"

namespace bl {

struct PhysicsMaterial {
  float friction = 0.6f;    // Coulomb coefficient, 0..2 (0: ice, 1: rubber on dry asphalt)
  float bounciness = 0.0f;  // restitution, 0..1 (0: no bounce, 1: keeps all normal speed)
};

// In data: {"friction": 0.6, "bounciness": 0}; either key may be left out.
template <>
struct FieldTraits<PhysicsMaterial> : DefaultCopy<PhysicsMaterial> {
  static constexpr const char* kind = "physicsMaterial";
  static bool read(const Json& j, PhysicsMaterial& out, LoadContext& ctx);
  static Json write(const PhysicsMaterial& v);
};

}  // namespace bl
