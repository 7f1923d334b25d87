#pragma once
// The parts of a camera's picture built on the CPU each frame: particle
// billboards, lens flares and debug lines.
#include <memory>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/render/basic_draw.h"
#include "platform/render/debug_lines.h"
#include "platform/render/frustum.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/material.h"

namespace bl {

class LensFlare;
class ParticleSystem;

struct CameraView {
  Mat4 view;
  Mat4 projection;
  Mat4 viewProjection;
  Frustum frustum;
  Vec3 position, right, up;
  Rect pixels;  // the viewport in target pixels
  int cullingMask = -1;
};

bool layerVisible(int cullingMask, int layer);

struct EffectsContext {
  BasicDrawer& drawer;
  GpuCache& cache;
  std::vector<BasicVertex>& scratch;
  std::shared_ptr<Material> defaultParticleMaterial;
  std::shared_ptr<Texture> glow;  // for particles and flares without a texture
};

// Returns the number of particles drawn.
int drawParticles(const CameraView& camera, const std::vector<ParticleSystem*>& systems, EffectsContext& fx);
void drawLensFlares(const CameraView& camera, const std::vector<LensFlare*>& flares, EffectsContext& fx);
void drawDebugLines(const CameraView& camera, const DebugLines& lines, EffectsContext& fx);

}  // namespace bl
