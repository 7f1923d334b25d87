/*
 * Names the light's fields for the type registry and joins or leaves the engine's render world, if
 * there is one.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace bl {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength);
}

// Normalized so that the result is unit length whatever length forward() has.
Vec3 Light::direction() const { return normalized(transform().forward()); }

void Light::onEnable() {
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void Light::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

}  // namespace bl
