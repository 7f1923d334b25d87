#pragma once
// Ambient light, fog and sky of a scene. The latest enabled one counts;
// without any, the render world's defaults (and the default sky) apply.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace bl {

class RenderEnvironment : public Component {
 public:
  Color ambientLight = EnvironmentSettings{}.ambientLight;
  bool fog = false;
  Color fogColor = EnvironmentSettings{}.fogColor;
  float fogStart = EnvironmentSettings{}.fogStart;  // m
  float fogEnd = EnvironmentSettings{}.fogEnd;      // m
  std::shared_ptr<Material> skybox;                 // nullptr: the default sky

  EnvironmentSettings settings() const;

  static void describe(TypeBuilder<RenderEnvironment>& t);
  void onEnable() override;
  void onDisable() override;
};

}  // namespace bl
