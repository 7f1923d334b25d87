#pragma once
// Draws the solid box colliders under its object as boxes of one material, so
// that a ground built of colliders alone (the physics test ground, which the
// engine's physics tests load without any renderer) can be looked at in a window.
#include <memory>

#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace devscenes {

class ColliderLooks : public bl::Component {
 public:
  std::shared_ptr<bl::Material> material;  // the boxes' look

  void onCreate() override;

  static void describe(bl::TypeBuilder<ColliderLooks>& t) { t.field("material", &ColliderLooks::material); }
};

}  // namespace devscenes
