#pragma once
// Everything the renderer adds to an engine: the component types (Camera,
// Light, MeshRenderer, ParticleSystem, LensFlare, RenderEnvironment), the
// asset kinds "material", "texture" and "mesh", the RenderWorld (always) and,
// given a GL context, the RenderSystem that draws it. Without a context the
// components keep their state and nothing touches GL.
//
//   auto context = bl::GlContext::createOffscreen({1280, 720}, error);  // or createWindow
//   bl::registerRenderModule(engine, {.context = context.get()});
//   ... engine.runFrame(dt); context->present();
//
// The tier in use is RenderWorld::qualityTierName().
//
// Call it once per engine, before scenes load; destroy the engine before the context.
#include <string>

#include "platform/render/pixel_size.h"
#include "platform/render/quality_settings.h"

namespace bl {

class Engine;
class GlContext;

struct RenderSettings {
  GlContext* context = nullptr;     // draw with it; nullptr: headless, nothing is drawn
  PixelSize screenSize{1280, 720};  // px, the screen headless runs report (a context reports its own)
  // The quality to draw with: "" uses `quality` as given, "auto" the tier that
  // fits the device (see quality_tier.h), a tier's name ("low", "medium",
  // "high") that tier. An unknown name is logged and "auto" used instead.
  std::string qualityTier;
  QualitySettings quality;
  int deviceMemoryMb = 0;  // MB of device memory, for choosing a tier; 0 = unknown
#ifdef BUSLINE_ASSETS_DIR
  std::string assetFolder = BUSLINE_ASSETS_DIR;  // holds materials/*.json and textures/*.png
#else
  std::string assetFolder = "assets";
#endif
};

void registerRenderModule(Engine& engine, RenderSettings settings);

}  // namespace bl
