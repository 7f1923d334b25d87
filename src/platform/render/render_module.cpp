/*
 * Registers the component types and asset kinds, then creates the render world and, given a
 * context, the system that draws it. The quality tier is settled between the two, so the renderer
 * starts on a world that already has it.
 */
#include "platform/render/render_module.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl_context.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_tier.h"
#include "platform/render/render_assets.h"
#include "platform/render/render_environment.h"
#include "platform/render/render_system.h"
#include "platform/render/render_world.h"

namespace bl {

void registerRenderModule(Engine& engine, RenderSettings settings) {
  engine.types().add<Camera>("Camera");
  engine.types().add<Light>("Light");
  engine.types().add<MeshRenderer>("MeshRenderer");
  engine.types().add<ParticleSystem>("ParticleSystem");
  engine.types().add<LensFlare>("LensFlare");
  engine.types().add<RenderEnvironment>("RenderEnvironment");
  registerRenderAssetKinds(engine, settings.assetFolder);

  const PixelSize screen = settings.context ? settings.context->drawableSize() : settings.screenSize;
  RenderWorld& world = engine.addSystem<RenderWorld>(engine, screen, settings.quality);
  if (!settings.qualityTier.empty()) {
    std::string tier = settings.qualityTier;
    // "auto" is not a tier itself, so it is let past the check; an unknown name turns into it and
    // is resolved just below.
    if (tier != "auto" && !qualityTier(tier)) {
      engine.log().error("unknown quality tier '" + tier + "' (known: low, medium, high, auto); choosing one");
      tier = "auto";
    }
    if (tier == "auto") {
      DeviceProfile device;
      device.memoryMb = settings.deviceMemoryMb;
      // Headless, the choice has just the memory size to go on.
      if (settings.context) device.glRenderer = settings.context->rendererName();
      tier = chooseQualityTier(device);
    }
    world.setQualityTier(tier);
  }
  if (settings.context) {
    RenderSystem& renderer = engine.addSystem<RenderSystem>(engine, world, *settings.context);
    // When not ready, the renderer has logged why and stays in the engine without drawing.
    if (renderer.ready()) engine.log().info("drawing with " + settings.context->description() + ", quality '" + world.qualityTierName() + "'");
  }
}

}  // namespace bl
