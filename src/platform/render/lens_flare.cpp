/*
 * Lists the flare's fields by name for the type registry, and adds the flare to its engine's
 * render world or removes it as it is enabled or disabled.
 */
#include "platform/render/lens_flare.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace bl {

void LensFlare::describe(TypeBuilder<LensFlare>& t) {
  t.field("brightness", &LensFlare::brightness)
      .field("color", &LensFlare::color)
      .field("size", &LensFlare::size)
      .field("texture", &LensFlare::texture);
}

void LensFlare::onEnable() {
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void LensFlare::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

}  // namespace bl
