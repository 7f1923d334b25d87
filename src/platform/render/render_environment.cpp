/*
 * Ties the environment component to the render world, which it joins when enabled and leaves when
 * disabled, and hands its fields over as one struct.
 */
#include "platform/render/render_environment.h"

#include "platform/core/engine.h"

namespace bl {

void RenderEnvironment::describe(TypeBuilder<RenderEnvironment>& t) {
  t.field("ambientLight", &RenderEnvironment::ambientLight)
      .field("fog", &RenderEnvironment::fog)
      .field("fogColor", &RenderEnvironment::fogColor)
      .field("fogStart", &RenderEnvironment::fogStart)
      .field("fogEnd", &RenderEnvironment::fogEnd)
      .field("skybox", &RenderEnvironment::skybox);
}

EnvironmentSettings RenderEnvironment::settings() const {
  // Filled by position: the order must match the members of EnvironmentSettings.
  return {ambientLight, fog, fogColor, fogStart, fogEnd, skybox};
}

void RenderEnvironment::onEnable() {
  // Without a render world nothing happens.
  if (auto* world = RenderWorld::find(engine())) world->add(*this);
}

void RenderEnvironment::onDisable() {
  if (auto* world = RenderWorld::find(engine())) world->remove(*this);
}

}  // namespace bl
