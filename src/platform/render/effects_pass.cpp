/*
 * Turns particles, flares and debug lines into vertices on the CPU and draws them through one
 * shared drawer. The three drawing functions refill the same scratch vector in `fx` for each draw
 * call, so nothing in it outlasts the next one. Particles and lines go through the camera's
 * view-projection, while flares are projected here and drawn in pixels. Each function sets the
 * depth test and blending it needs, and blending is opaque again once it has drawn.
 */
#include "platform/render/effects_pass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/object.h"
#include "platform/render/lens_flare.h"
#include "platform/render/particle_system.h"

namespace bl {

// Layers outside 0 to 31 have no bit in the mask and count as visible, which also keeps the shift
// within the width of the type. A mask of 5 (binary 101) shows layers 0 and 2 but not 1.
bool layerVisible(int cullingMask, int layer) {
  if (layer < 0 || layer > 31) return true;
  return ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
}

int drawParticles(const CameraView& camera, const std::vector<ParticleSystem*>& systems, EffectsContext& fx) {
  int drawn = 0;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  for (ParticleSystem* ps : systems) {
    if (ps->particles().empty() || !layerVisible(camera.cullingMask, ps->object().layer())) continue;
    if (!camera.frustum.intersects(ps->bounds())) continue;
    const std::shared_ptr<Material>& material = ps->material ? ps->material : fx.defaultParticleMaterial;
    const Color tint = material ? material->color : Color::white();
    // Anything but additive is drawn with alpha blending, an opaque material included.
    const BlendMode blend = material && material->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha;
    const std::shared_ptr<Texture>& texture = material && material->mainTexture ? material->mainTexture : fx.glow;
    const Mat4& toWorld = ps->transform().localToWorld();
    fx.scratch.clear();
    for (const Particle& p : ps->particles()) {
      const Vec3 c = ps->worldSpace ? p.position : toWorld.transformPoint3x4(p.position);
      // The quad spans the camera's right and up axes, so it faces the viewer. Only the centre
      // goes through the system's transform; the size is taken as world units, 2 reaching 1 to
      // each side.
      const Vec3 r = camera.right * (p.size * 0.5f), u = camera.up * (p.size * 0.5f);
      const BasicVertex bl = makeBasicVertex(c - r - u, p.color, {0, 0});
      const BasicVertex tl = makeBasicVertex(c - r + u, p.color, {0, 1});
      const BasicVertex tr = makeBasicVertex(c + r + u, p.color, {1, 1});
      const BasicVertex br = makeBasicVertex(c + r - u, p.color, {1, 0});
      fx.scratch.insert(fx.scratch.end(), {bl, tl, tr, bl, tr, br});
    }
    applyBlend(blend);
    fx.drawer.draw(camera.viewProjection, GL_TRIANGLES, fx.scratch.data(), fx.scratch.size(),
                   fx.cache.texture(texture), tint);
    drawn += ps->particleCount();
  }
  applyBlend(BlendMode::Opaque);
  return drawn;
}

void drawLensFlares(const CameraView& camera, const std::vector<LensFlare*>& flares, EffectsContext& fx) {
  if (flares.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  applyBlend(BlendMode::Additive);
  // Flares are placed in viewport pixels.
  const Mat4 pixels = Mat4::ortho(0, camera.pixels.width, 0, camera.pixels.height, -1, 1);
  for (LensFlare* flare : flares) {
    if (flare->brightness <= 0 || !layerVisible(camera.cullingMask, flare->object().layer())) continue;
    const Vec4 clip = camera.viewProjection * toVec4(flare->transform().position(), 1);
    // At or behind the camera's plane the division by w would fail or mirror the point into view.
    if (clip.w <= 0) continue;
    const Vec3 ndc = toVec3(clip) / clip.w;
    if (ndc.x < -1 || ndc.x > 1 || ndc.y < -1 || ndc.y > 1) continue;
    // From -1..1 to pixels: x = 0.5 in a viewport 800 wide gives 0.75 * 800 = 600.
    const Vec3 centre{(ndc.x * 0.5f + 0.5f) * camera.pixels.width, (ndc.y * 0.5f + 0.5f) * camera.pixels.height, 0};
    // Size is a share of the viewport's height. Brightness enlarges the flare up to 4 times, while
    // its alpha stops growing at 1: size 0.1 at brightness 2 and height 1000 gives a half width of
    // 100 pixels.
    const float half = 0.5f * flare->size * std::min(flare->brightness, 4.0f) * camera.pixels.height;
    Color color = flare->color;
    color.a *= clamp01(flare->brightness);
    const Vec3 r{half, 0, 0}, u{0, half, 0};
    fx.scratch.clear();
    const BasicVertex bl = makeBasicVertex(centre - r - u, color, {0, 0});
    const BasicVertex tl = makeBasicVertex(centre - r + u, color, {0, 1});
    const BasicVertex tr = makeBasicVertex(centre + r + u, color, {1, 1});
    const BasicVertex br = makeBasicVertex(centre + r - u, color, {1, 0});
    fx.scratch.insert(fx.scratch.end(), {bl, tl, tr, bl, tr, br});
    fx.drawer.draw(pixels, GL_TRIANGLES, fx.scratch.data(), fx.scratch.size(),
                   fx.cache.texture(flare->texture ? flare->texture : fx.glow), Color::white());
  }
  applyBlend(BlendMode::Opaque);
}

void drawDebugLines(const CameraView& camera, const DebugLines& lines, EffectsContext& fx) {
  if (lines.lines().empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  applyBlend(BlendMode::Opaque);
  // All lines go into one draw call, two vertices each.
  fx.scratch.clear();
  for (const DebugLines::Line& l : lines.lines()) {
    fx.scratch.push_back(makeBasicVertex(l.from, l.color, {}));
    fx.scratch.push_back(makeBasicVertex(l.to, l.color, {}));
  }
  fx.drawer.draw(camera.viewProjection, GL_LINES, fx.scratch.data(), fx.scratch.size(), fx.cache.whiteTexture(),
                 Color::white());
}

}  // namespace bl
