#pragma once
// Draws the render world with OpenGL once per frame, after the
// after-every-frame hooks: the sun's shadow map, then every enabled camera
// from the lowest depth up into its target (opaque surfaces grouped by
// material, the sky, blended surfaces, particles, flares, debug lines), then
// the 2D overlays, into a framebuffer that is resolved and copied to the
// context. Objects outside a camera's view are skipped.
//
// The GL context must be current whenever this system exists and is destroyed
// (destroy the engine before the context).
#include <memory>

#include "platform/core/engine_system.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"

namespace bl {

class Engine;
class GlContext;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int visibleRenderers = 0;
  int culledRenderers = 0;
  int materialChanges = 0;  // surface draws grouped by material: one change per group
  int shadowCasters = 0;
  int shadowTriangles = 0;  // drawn into the shadow map
  int particles = 0;
  int overlayDrawCalls = 0;  // the 2D overlays' share of drawCalls
  int overlayQuads = 0;
  double overlayCoverage = 0;  // screens' worth of pixels the overlays blend over, overlaps counted again
  int gpuMeshes = 0, gpuTextures = 0;  // copies the renderer holds on the GPU after the frame
  // ms each stage took, finished on the GPU; measured only while stage timing is on.
  double shadowMs = 0, camerasMs = 0, postMs = 0, overlaysMs = 0;
};

class RenderSystem : public EngineSystem, public ScreenReader {
 public:
  RenderSystem(Engine& engine, RenderWorld& world, GlContext& context);
  ~RenderSystem() override;

  // False when the shaders could not be built (logged); nothing is drawn then.
  bool ready() const;
  // What the last frame drew.
  const RenderStats& stats() const;
  GlContext& context() const;
  // Waits for the GPU after each stage of a frame to time it into stats(): for profiling
  // only, as it stops the CPU and GPU from working side by side.
  void setStageTiming(bool on);
  // The pixels of a render texture as drawn so far (RGBA8); nullptr for any other texture.
  std::shared_ptr<Texture> readRenderTexture(const std::shared_ptr<Texture>& texture);

  void onRender() override;
  void onSceneUnload() override;
  void readScreen(int x, int y, Texture& out) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bl
