/*
 * Draws the render world with OpenGL once per frame: the sun's shadow map, each camera's surfaces,
 * sky and effects, edge smoothing if chosen, then the overlays. frame() first stores what the
 * frame shares (environment, sun, shadow view, statistics), and the camera and surface code reads
 * it, so the shadow pass has to precede the cameras. Renderers are culled, sorted into an opaque
 * and a blended list, and drawn with a shader variant picked by shadow lookup and texture. GPU
 * copies come from one cache, swept at intervals and on a scene change. If setup fails, nothing is
 * drawn.
 */
#include "platform/render/render_system.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/heap.h"
#include "platform/render/basic_draw.h"
#include "platform/render/camera.h"
#include "platform/render/edge_smoothing.h"
#include "platform/render/effects_pass.h"
#include "platform/render/gl_context.h"
#include "platform/render/gl_program.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/gl_sprite_batch.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_tier.h"
#include "platform/render/screen_target.h"
#include "platform/render/shadow_map.h"

namespace bl {

namespace {

constexpr int kGarbageInterval = 120;  // frames between frees of GPU copies nobody holds
// A software renderer's threads start on what they were handed only at a flush: surfaces handed
// over in parts of about this many triangles are drawn while the rest is still being sent.
constexpr int kSoftwareFlushTriangles = 8000;

// Locations in one variant of the surface program. GL ignores a glUniform call to location -1, so
// a uniform that a variant lacks can be set without asking.
struct SurfaceUniforms {
  int model = -1, normalMatrix = -1, viewProj = -1, cameraPos = -1, uvTransform = -1;
  int mainTex = -1, color = -1, vertexColor = -1, lit = -1, emission = -1;
  int lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogRange = -1;
  int shadowMatrix = -1, shadowMap = -1, shadowStrength = -1, shadowTexel = -1, shadowNormalOffset = -1;

  void find(const GlProgram& p) {
    model = p.uniform("uModel");
    normalMatrix = p.uniform("uNormalMatrix");
    viewProj = p.uniform("uViewProj");
    cameraPos = p.uniform("uCameraPos");
    uvTransform = p.uniform("uUvTransform");
    mainTex = p.uniform("uMainTex");
    color = p.uniform("uColor");
    vertexColor = p.uniform("uVertexColor");
    lit = p.uniform("uLit");
    emission = p.uniform("uEmission");
    lightDir = p.uniform("uLightDir");
    lightColor = p.uniform("uLightColor");
    ambient = p.uniform("uAmbient");
    fogColor = p.uniform("uFogColor");
    fogRange = p.uniform("uFogRange");
    shadowMatrix = p.uniform("uShadowMatrix");
    shadowMap = p.uniform("uShadowMap");
    shadowStrength = p.uniform("uShadowStrength");
    shadowTexel = p.uniform("uShadowTexel");
    shadowNormalOffset = p.uniform("uShadowNormalOffset");
  }
};

// Filled by position in init(): the order of the members must match the list there.
struct SkyUniforms {
  int inverseViewProj = -1, zenith = -1, horizon = -1, ground = -1, sunDir = -1, sunColor = -1;
  int sunSize = -1, rotation = -1, cloudiness = -1, exposure = -1;
};

// Time of the stages of a frame, each waited for on the GPU, while profiling is on.
class StageClock {
 public:
  // The first glFinish keeps work queued earlier from being charged to the first stage.
  explicit StageClock(bool on) : on_(on) {
    if (on_) glFinish();
    last_ = std::chrono::steady_clock::now();
  }
  // Adds to `ms` instead of replacing it, since a stage can be timed in two pieces, as postMs is
  // in frame().
  void lap(double& ms) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    ms += std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

// One visible surface, queued by renderCamera for the current camera. The pointers are borrowed.
struct DrawItem {
  const MeshRenderer* renderer;
  const Material* material;
  const GpuMesh* mesh;
  float distance;  // m from the camera, for blended surfaces
  bool shadowed;   // takes shadows and lies where the shadow map reaches
};

void setColor3(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

// The largest power of two within both limits, or 0 for no multisampling: 6 wanted of 8 available
// steps 1, 2, 4 and stops, as 8 is more than 6.
int samplesFor(int wanted, int available) {
  if (wanted <= 1 || available <= 1) return 0;
  int s = 1;
  while (s * 2 <= wanted && s * 2 <= available) s *= 2;
  return s > 1 ? s : 0;
}

}  // namespace

struct RenderSystem::Impl {
  // `sprites` is built from `basic` and `cache`, so both must stay declared above it: members are
  // constructed in the order of declaration.
  Impl(Engine& e, RenderWorld& w, GlContext& c) : engine(e), world(w), context(c), cache(e.log()), sprites(basic, cache) {}

  bool init();
  void frame();
  void renderShadows(const Camera& camera, const Light& light);
  void renderCamera(const Camera& camera);
  struct SurfaceProgram;
  void drawSurfaces(const std::vector<DrawItem>& items, const CameraView& view, bool blended);
  void useSurfaceProgram(const SurfaceProgram& program, const CameraView& view);
  void bindMaterial(const Material& material, const SurfaceUniforms& u);
  void drawSky(const CameraView& view, const Material& sky);
  void reportGlErrors();

  Engine& engine;
  RenderWorld& world;
  GlContext& context;
  GpuCache cache;
  BasicDrawer basic;
  GlSpriteBatch sprites;
  ScreenTarget screen;
  ShadowMap shadowMap;
  EdgeSmoothing edgeSmoothing;
  // Surface programs by shadow lookup (none, one, smooth) and by whether the material has a texture.
  struct SurfaceProgram {
    GlProgram program;
    SurfaceUniforms u;
    bool failed = false;  // its build failed (logged once)
  };
  // `shadow` is 0 for no lookup, 1 for one, 2 for the smooth filter. Returns nullptr if the
  // variant cannot be built.
  const SurfaceProgram* surfaceProgram(int shadow, bool textured);
  SurfaceProgram surfaces[3][2];
  GlProgram depth, sky;
  int depthModel = -1, depthViewProj = -1;
  SkyUniforms skyU;
  // For draws without vertex buffers: a core profile refuses to draw with no vertex array bound.
  unsigned emptyVao = 0;
  bool ready = false;
  int maxSamples = 0;
  int64_t frameNumber = 0;
  // This flag and the next hold a fault that returns every frame down to one log line.
  bool reportedGlError = false;
  bool reportedTarget = false;
  bool stageTiming = false;
  bool sceneChanged = false;  // the old scene's GPU copies are freed at the new scene's first frame
  bool flushInParts = false;  // software renderer: see kSoftwareFlushTriangles
  int trianglesSinceFlush = 0;
  // Cameras whose unusable target was already logged; the address serves as a key.
  std::unordered_set<const Camera*> badTargets;

  // This frame.
  RenderStats stats;
  EnvironmentSettings environment;
  // Fetched anew each frame; nullptr is allowed, and the surface and sky code then use fixed
  // values.
  const Light* sun = nullptr;
  // Turned on at the end of a complete shadow pass. While it is false, shadowView and
  // shadowFrustum may be left over from an earlier frame and must not be used.
  bool shadowsOn = false;
  bool smoothShadows = false;  // the four-lookup filter rather than one lookup
  bool postPassed = false;     // the frame went through edge smoothing into the context's framebuffer
  ShadowView shadowView;
  Frustum shadowFrustum;
  std::shared_ptr<Material> defaultMaterial, defaultParticles;
  std::shared_ptr<Texture> glow;
  // Refilled for each camera; kept as members so their memory is reused.
  std::vector<DrawItem> opaque, blended;
  std::vector<BasicVertex> scratch;
};

// The variants of the surface program are built when first drawn with: a tier uses one
// kind of shadow lookup, and each build costs start-up time and driver memory.
const RenderSystem::Impl::SurfaceProgram* RenderSystem::Impl::surfaceProgram(int shadow, bool textured) {
  SurfaceProgram& p = surfaces[shadow][textured ? 1 : 0];
  if (p.program.id()) return &p;
  // A failed build is not tried again, or it would be compiled and logged anew for every surface.
  if (p.failed) return nullptr;
  const char* const shadowDefines[3] = {"", "#define SHADOWS\n", "#define SHADOWS\n#define SMOOTH_SHADOWS\n"};
  // For example, lookup 2 with a texture defines SHADOWS, SMOOTH_SHADOWS and TEXTURED.
  const std::string defines = std::string(shadowDefines[shadow]) + (textured ? "#define TEXTURED\n" : "");
  std::string error;
  if (!p.program.build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, context.isEs(), defines,
                       error)) {
    p.failed = true;
    engine.log().error("surfaces drawn with this shader variant are left out: " + error);
    return nullptr;
  }
  p.u.find(p.program);
  return &p;
}

bool RenderSystem::Impl::init() {
  const bool es = context.isEs();
  std::string error;
  // One variant now, so a renderer whose shaders cannot be built is known from the start.
  bool ok = surfaces[0][0].program.build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, es,
                                         "", error);
  if (ok) surfaces[0][0].u.find(surfaces[0][0].program);
  // Each step runs only if those before it succeeded, so `error` holds the message of the first
  // failure.
  ok = ok && edgeSmoothing.init(es, error) &&
            depth.build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, es, "", error) &&
            sky.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, es, "", error) && basic.init(es, error);
  if (!ok) {
    engine.log().error("renderer cannot start, nothing will be drawn: " + error);
    return false;
  }
  depthModel = depth.uniform("uModel");
  depthViewProj = depth.uniform("uViewProj");
  skyU = {sky.uniform("uInverseViewProj"), sky.uniform("uZenith"),   sky.uniform("uHorizon"),
          sky.uniform("uGround"),          sky.uniform("uSunDir"),   sky.uniform("uSunColor"),
          sky.uniform("uSunSize"),         sky.uniform("uRotation"), sky.uniform("uCloudiness"),
          sky.uniform("uExposure")};
  glGenVertexArrays(1, &emptyVao);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Only there: a flush on a tiling GPU may write its tiles out and read them back.
  flushInParts = isSoftwareRenderer(context.rendererName());
  // The fallbacks are held from here on: Default stands in for a renderer without a material, the
  // other two go to the effects pass.
  defaultMaterial = engine.assets().get<Material>("Default");
  defaultParticles = engine.assets().get<Material>("ParticleAlpha");
  glow = engine.assets().get<Texture>("SoftCircle");
  return true;
}

// Logs the first error seen in the renderer's life. GL may hold several error flags and hands out
// one per call, so the loop drains the rest; otherwise they would surface in a later frame's
// check.
void RenderSystem::Impl::reportGlErrors() {
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR && !reportedGlError) {
    reportedGlError = true;
    char code[16];
    // GL_INVALID_OPERATION, for instance, is written as 0x0502.
    std::snprintf(code, sizeof code, "0x%04x", error);
    engine.log().error(std::string("OpenGL reported error ") + code + " while drawing a frame");
  }
  while (glGetError() != GL_NO_ERROR) {
  }
}

void RenderSystem::Impl::frame() {
  stats = {};
  trianglesSinceFlush = 0;
  const PixelSize size = context.drawableSize();
  // The statistics were reset just above, so a frame that ends here reports zeros.
  if (size.empty()) return;  // minimised window
  world.setScreenSize(size);
  const int samples = samplesFor(world.quality().antiAliasing, maxSamples);
  // Edge smoothing stands in for multisampling and is not combined with it.
  const bool smoothEdges = samples == 0 && world.quality().edgeSmoothing;
  // If the multisampled target cannot be made, a plain one is tried. smoothEdges is already
  // decided by then, so this fallback does not switch smoothing on.
  if (!screen.ensure(size, samples) && !screen.ensure(size, 0)) {
    if (!reportedTarget) {
      reportedTarget = true;
      engine.log().error("no framebuffer of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                         " could be made; nothing is drawn");
    }
    return;
  }
  if (sceneChanged) {
    // Before the new scene's meshes are uploaded, so the two scenes' copies are never held together.
    sceneChanged = false;
    cache.collectGarbage();
    returnFreedHeap();
  } else if (++frameNumber % kGarbageInterval == 0) {
    // Runs on every 120th frame counted; a frame that swept for a scene change is not counted.
    cache.collectGarbage();
  }

  StageClock clock(stageTiming);
  environment = world.environment();
  sun = world.sun();
  // A copy, so the sort leaves the world's own list alone.
  std::vector<Camera*> cameras = world.cameras();
  // Lower depth draws first and is painted over by higher; the stable sort keeps the world's order
  // among equals.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  // Shadows follow the camera the player looks through.
  shadowsOn = false;
  if (sun && sun->shadows != LightShadows::None && sun->shadowStrength > 0 && world.quality().shadowResolution > 0) {
    const Camera* reference = world.mainCamera();
    // A main camera that draws into a texture is not what the player sees, so the first camera by
    // depth that draws to the screen takes its place. If there is none, the frame has no shadows.
    if (!reference || reference->targetTexture) {
      reference = nullptr;
      for (const Camera* c : cameras) {
        if (!c->targetTexture) {
          reference = c;
          break;
        }
      }
    }
    if (reference) renderShadows(*reference, *sun);
  }
  clock.lap(stats.shadowMs);

  // Smoothing draws the scene on into the context's framebuffer: one pass fewer than a copy.
  postPassed = smoothEdges && screen.samples() == 0;
  glBindFramebuffer(GL_FRAMEBUFFER, screen.drawFramebuffer());
  glViewport(0, 0, size.width, size.height);
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise a
  // leftover state could keep part of the target from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Areas that no camera covers stay black.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (const Camera* camera : cameras) renderCamera(*camera);
  clock.lap(stats.camerasMs);

  if (postPassed) {
    // postPassed requires a target without samples, so its picture can be read here with no
    // resolve before.
    glBindFramebuffer(GL_FRAMEBUFFER, context.framebuffer());
    edgeSmoothing.draw(screen.resolvedTexture(), size);
    ++stats.drawCalls;
  }
  clock.lap(stats.postMs);
  // The overlays after the post pass: text and icons stay crisp.
  glBindFramebuffer(GL_FRAMEBUFFER, postPassed ? context.framebuffer() : screen.drawFramebuffer());
  // Each camera set the viewport to its own rectangle; overlays span the whole screen.
  glViewport(0, 0, size.width, size.height);
  sprites.begin(size);
  world.drawOverlays(sprites);
  sprites.end();
  stats.overlayDrawCalls = sprites.drawCalls();
  stats.overlayQuads = sprites.quads();
  stats.overlayCoverage = sprites.coverage();
  stats.drawCalls += stats.overlayDrawCalls;
  clock.lap(stats.overlaysMs);

  // Without smoothing the overlays went into the offscreen target too, so it is resolved and
  // copied only now; an earlier resolve would miss them.
  if (!postPassed) {
    screen.resolve();
    screen.copyTo(context.framebuffer());
    clock.lap(stats.postMs);
  }
  glBindVertexArray(0);
  stats.gpuMeshes = cache.meshCount();
  stats.gpuTextures = cache.textureCount();
  reportGlErrors();
}

// Draws the casters' depth as seen from the sun, fitted to the near part of the camera's view. It
// sets the shadow state that the surface code reads; returning early leaves shadowsOn false and
// the frame unshadowed.
void RenderSystem::Impl::renderShadows(const Camera& camera, const Light& light) {
  const int resolution = world.quality().shadowResolution;
  // The quality's filter applies to soft lights; other lights get the hard one.
  const ShadowFilter filter = light.shadows == LightShadows::Soft ? world.quality().shadowFilter : ShadowFilter::Hard;
  if (!shadowMap.ensure(resolution, filter != ShadowFilter::Hard)) return;
  smoothShadows = filter == ShadowFilter::Smooth;
  // How far from the camera shadows go: near 0.3, far 1000 and a shadow distance of 80 give 80. A
  // distance of 0 gives 1.3, so the slice keeps some depth unless the far plane is closer still.
  const float reach = std::min(camera.farClipPlane, std::max(world.quality().shadowDistance, camera.nearClipPlane + 1));
  Mat4 slice;
  if (camera.orthographic) {
    // orthographicSize is half the height: 5 at an aspect of 2 spans -5 to 5 upwards and -10 to 10
    // across.
    const float h = camera.orthographicSize, w = h * camera.aspect();
    slice = Mat4::ortho(-w, w, -h, h, camera.nearClipPlane, reach);
  } else {
    // Kept off the limits, because a field of view of 0 or 180 degrees, or a near plane at 0, has
    // no usable perspective matrix.
    slice = Mat4::perspective(std::clamp(camera.fieldOfView, 0.01f, 179.0f), camera.aspect(),
                              std::max(camera.nearClipPlane, 1e-3f), reach);
  }
  shadowView = fitShadowView(slice * camera.viewMatrix(), light.direction(), shadowMap.resolution());
  const Frustum lightFrustum = Frustum::fromViewProjection(shadowView.lightViewProjection);
  shadowFrustum = lightFrustum;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer());
  glViewport(0, 0, shadowMap.resolution(), shadowMap.resolution());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Thin walls and planes cast from both sides; the slope-scaled offset keeps lit faces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth.use();
  glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, shadowView.lightViewProjection.data());
  for (const MeshRenderer* r : world.renderers()) {
    if (!r->castShadows || !r->mesh()) continue;
    const Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : defaultMaterial.get();
    // See-through surfaces and skies cast nothing. A renderer with no material at all still does,
    // since the depth program needs none.
    if (m && (m->isBlended() || m->shading == Shading::Sky)) continue;
    // Tested against the light's volume, not the camera's: an object outside the picture can still
    // throw its shadow into it.
    if (!lightFrustum.intersects(r->bounds())) continue;
    const GpuMesh* gm = cache.mesh(r->mesh(), *r);
    if (!gm) continue;
    glUniformMatrix4fv(depthModel, 1, GL_FALSE, r->transform().localToWorld().data());
    glBindVertexArray(gm->vao);
    // The index buffer belongs to the vertex array's state, so nullptr means offset 0 in that
    // buffer.
    glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.shadowCasters;
    stats.shadowTriangles += gm->indexCount / 3;
    ++stats.drawCalls;
  }
  // Left on, the offset would shift the depth of the cameras' surfaces as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  shadowsOn = true;
}

// Draws one camera into the screen target or its own texture. It relies on the environment, sun
// and shadow state that frame() has set, and adds to the frame's statistics, which therefore sum
// over the cameras.
void RenderSystem::Impl::renderCamera(const Camera& camera) {
  unsigned fbo = screen.drawFramebuffer();
  if (camera.targetTexture) {
    const GpuRenderTarget* target = cache.renderTarget(camera.targetTexture);
    if (!target) {
      // insert() reports true the first time, so each camera is logged once and not every frame.
      if (badTargets.insert(&camera).second) {
        engine.log().error("camera '" + camera.object().path() + "' draws into texture '" +
                           camera.targetTexture->assetName + "', which is not a usable render texture");
      }
      return;
    }
    fbo = target->fbo;
  }
  const Rect r = camera.pixelRect();
  // GL takes whole pixels; position and size are rounded separately, so 639.6 becomes 640.
  const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
  const int w = static_cast<int>(std::lround(r.width)), h = static_cast<int>(std::lround(r.height));
  if (w <= 0 || h <= 0) return;
  ++stats.cameras;

  CameraView view;
  view.view = camera.viewMatrix();
  view.projection = camera.projectionMatrix();
  // The view matrix applies first, then the projection, so the order of the factors matters.
  view.viewProjection = view.projection * view.view;
  view.frustum = Frustum::fromViewProjection(view.viewProjection);
  view.position = camera.transform().position();
  view.right = camera.transform().right();
  view.up = camera.transform().up();
  view.pixels = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  view.cullingMask = camera.cullingMask;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(x, y, w, h);
  // The viewport does not limit glClear but the scissor does: without it, a camera covering part
  // of the screen would wipe the pictures of the others.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  const std::shared_ptr<Material>& skyMaterial = environment.skybox;
  // A camera that asks for the sky while there is no sky material falls through to its background
  // colour.
  const bool drawSkyNow = camera.clearFlags == CameraClear::Skybox && skyMaterial;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      if (drawSkyNow) {
        // Depth is enough here: the sky is drawn later over the pixels the opaque surfaces leave
        // free.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClear::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // The colours of earlier cameras stay, so this one draws on top of them whatever their depth.
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }

  opaque.clear();
  blended.clear();
  const float drawDistance = world.quality().drawDistance;
  // Compared squared, which saves a square root per renderer: a draw distance of 200 is tested as
  // 40000.
  const float drawDistance2 = drawDistance * drawDistance;
  for (const MeshRenderer* rd : world.renderers()) {
    if (!rd->mesh() || !layerVisible(camera.cullingMask, rd->object().layer())) continue;
    const Bounds b = rd->bounds();
    // The distance runs to the nearest point of the bounds, so a large object stays while part of
    // it is within reach. A draw distance of 0 or less means no limit.
    if (!view.frustum.intersects(b) || (drawDistance > 0 && sqrLength(b.closestPoint(view.position) - view.position) > drawDistance2)) {
      ++stats.culledRenderers;
      continue;
    }
    // Asked for after culling, so renderers out of view do not touch the cache here.
    const GpuMesh* gm = cache.mesh(rd->mesh(), *rd);
    if (!gm) continue;
    const Material* m = rd->sharedMaterial() ? rd->sharedMaterial().get() : defaultMaterial.get();
    if (!m) continue;
    ++stats.visibleRenderers;
    // Beyond the shadow map every lookup would come back lit: the program without them is cheaper.
    const bool shadowed = shadowsOn && rd->receiveShadows && shadowFrustum.intersects(b);
    (m->isBlended() ? blended : opaque).push_back({rd, m, gm, distance(b.center, view.position), shadowed});
  }
  // Grouped by whether the shadow map reaches them and by material, so each program and
  // material is set once; nearest first within a material, so hidden pixels fail the depth
  // test before they are shaded.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.shadowed != b.shadowed) return a.shadowed;
    // std::less orders unrelated pointers reliably, which a plain < does not promise.
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    return a.distance < b.distance;
  });
  // renderOrder decides first, then the farthest goes first, because blending needs what lies
  // behind to be in the picture already.
  std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderOrder != b.material->renderOrder) return a.material->renderOrder < b.material->renderOrder;
    return a.distance > b.distance;
  });

  // The order matters: opaque surfaces fill the depth buffer, the sky is then shaded only where
  // they left gaps, and blended surfaces come last to mix with both.
  drawSurfaces(opaque, view, false);
  if (drawSkyNow) drawSky(view, *skyMaterial);
  drawSurfaces(blended, view, true);

  EffectsContext fx{basic, cache, scratch, defaultParticles, glow};
  stats.particles += drawParticles(view, world.particleSystems(), fx);
  drawLensFlares(view, world.lensFlares(), fx);
  // Debug lines stay out of cameras that render into textures.
  if (!camera.targetTexture) drawDebugLines(view, world.debugLines(), fx);
  // Otherwise the overlays would be cut to the last camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
}

// Sends the material to the program in use, which must be the one `u` was found in. Culling and
// blending are context state and not part of a program, so they are set here for each material
// too.
void RenderSystem::Impl::bindMaterial(const Material& m, const SurfaceUniforms& u) {
  glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform1f(u.lit, m.shading == Shading::Lit ? 1.0f : 0.0f);
  glUniform1f(u.vertexColor, m.vertexColors ? 1.0f : 0.0f);
  setColor3(u.emission, m.emission);
  // Scale goes in the first two components, offset in the last two.
  glUniform4f(u.uvTransform, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache.texture(m.mainTexture));
  if (m.twoSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  applyBlend(m.blend);
}

// Switches program and sends the values that hold for the whole camera. Uniforms are stored per
// program, so they have to be sent again after each switch.
void RenderSystem::Impl::useSurfaceProgram(const SurfaceProgram& p, const CameraView& view) {
  const SurfaceUniforms& u = p.u;
  p.program.use();
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view.viewProjection.data());
  glUniform3f(u.cameraPos, view.position.x, view.position.y, view.position.z);
  // Unit 0 holds the material's texture, unit 1 the shadow map; bindMaterial and drawSurfaces bind
  // to the same numbers.
  glUniform1i(u.mainTex, 0);
  const Vec3 lightDir = sun ? sun->direction() : Vec3::down();
  // With no sun the light is black, so the direction chosen above adds nothing and ambient light
  // remains.
  const Color lightColor = sun ? sun->color * sun->intensity : Color::black();
  glUniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
  setColor3(u.lightColor, lightColor);
  setColor3(u.ambient, environment.ambientLight);
  const Color fog = environment.fogColor;
  // The fourth component is the fog switch, not an opacity.
  glUniform4f(u.fogColor, fog.r, fog.g, fog.b, environment.fog ? 1.0f : 0.0f);
  // The floor guards the division when the end is not beyond the start: 50 to 250 sends 50 and
  // 0.005, while equal ends send a factor of 1000.
  const float span = std::max(environment.fogEnd - environment.fogStart, 1e-3f);
  glUniform2f(u.fogRange, environment.fogStart, 1.0f / span);
  if (shadowsOn) {
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowView.shadowMatrix.data());
    glUniform1i(u.shadowMap, 1);
    // The size of one texel in texture coordinates: a map of 2048 gives 1/2048.
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(std::max(shadowMap.resolution(), 1)));
    // Past the filter's reach (about a texel and a half), so slopes facing the light stay clean.
    glUniform1f(u.shadowNormalOffset, shadowView.texelSize * (smoothShadows ? 1.5f : 1.0f));
  }
}

// Draws the items in the order given, which blended surfaces depend on, and changes program or
// material only where neighbours differ. The sorting in renderCamera is what keeps those changes
// few.
void RenderSystem::Impl::drawSurfaces(const std::vector<DrawItem>& items, const CameraView& view, bool isBlended) {
  if (items.empty()) return;
  const bool shadowed = shadowsOn;
  const int shadowLookup = !shadowed ? 0 : smoothShadows ? 2 : 1;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clockwise triangles are front faces here, the opposite of GL's default; a mesh wound the other
  // way would lose its outer side to culling.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (shadowed) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
  }
  const SurfaceProgram* current = nullptr;
  const Material* bound = nullptr;
  bool boundShadowed = false;
  // Outside the range 0 to 1, so the first comparison below differs and the strength is sent.
  float boundStrength = -1;
  for (const DrawItem& item : items) {
    // A change of the shadowed flag alone counts too: it can select another program, which needs
    // the material's values again.
    if (item.material != bound || item.shadowed != boundShadowed) {
      // Untextured materials skip the texture lookup: on a software renderer every pixel's instructions count.
      const SurfaceProgram* wanted =
          surfaceProgram(item.shadowed ? shadowLookup : 0, item.material->mainTexture != nullptr);
      // The item is skipped and the bound state left as it was, so later items still compare
      // against what GL really has.
      if (!wanted) continue;
      if (wanted != current) {
        useSurfaceProgram(*wanted, view);
        current = wanted;
        // The strength is stored per program, so the new one has to be given it.
        boundStrength = -1;
      }
      bindMaterial(*item.material, current->u);
      bound = item.material;
      boundShadowed = item.shadowed;
      ++stats.materialChanges;
    }
    const SurfaceUniforms& u = current->u;
    if (shadowed && item.shadowed) {
      const float strength = sun ? clamp01(sun->shadowStrength) : 0.0f;
      if (strength != boundStrength) {
        glUniform1f(u.shadowStrength, strength);
        boundStrength = strength;
      }
    }
    const Mat4& model = item.renderer->transform().localToWorld();
    glUniformMatrix4fv(u.model, 1, GL_FALSE, model.data());
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale:
    // stretching x by 2 halves the x part of a normal.
    glUniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, model.inverseAffine().transpose().data());
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += item.mesh->indexCount / 3;
    trianglesSinceFlush += item.mesh->indexCount / 3;
    // The count runs on across lists and cameras: three meshes of 3000 triangles reach 9000 and
    // flush after the third.
    if (flushInParts && trianglesSinceFlush >= kSoftwareFlushTriangles) {
      glFlush();
      trianglesSinceFlush = 0;
    }
  }
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  // Restores the defaults that the last material may have changed, for whatever is drawn next.
  if (isBlended) applyBlend(BlendMode::Opaque);
  glEnable(GL_CULL_FACE);
}

// Draws the sky behind the opaque surfaces already in the depth buffer.
void RenderSystem::Impl::drawSky(const CameraView& view, const Material& m) {
  Mat4 rotationOnly = view.view;
  // Elements 12 to 14 hold the translation. Without it the sky turns with the camera but does not
  // shift as the camera moves, as if infinitely far away.
  rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
  // Inverted, the matrix leads from positions on the screen back to view directions.
  const Mat4 inverse = (view.projection * rotationOnly).inverse();
  sky.use();
  glUniformMatrix4fv(skyU.inverseViewProj, 1, GL_FALSE, inverse.data());
  // The second argument is used when the material does not set the value.
  setColor3(skyU.zenith, m.getColor("_SkyTint", {0.30f, 0.55f, 0.92f, 1}));
  setColor3(skyU.horizon, m.getColor("_HorizonColor", {0.78f, 0.88f, 0.97f, 1}));
  setColor3(skyU.ground, m.getColor("_GroundColor", {0.45f, 0.47f, 0.50f, 1}));
  // The light's direction points away from the sun, so it is negated; without a sun a fixed
  // direction is used.
  const Vec3 toSun = sun ? -sun->direction() : normalized(Vec3{0.3f, 0.6f, 0.4f});
  glUniform3f(skyU.sunDir, toSun.x, toSun.y, toSun.z);
  setColor3(skyU.sunColor, sun ? sun->color * sun->intensity : Color::white());
  glUniform1f(skyU.sunSize, m.getFloat("_SunSize", 0.0012f));
  // Materials give degrees: 41 is sent as about 0.716.
  glUniform1f(skyU.rotation, m.getFloat("_Rotation", 0) * kDeg2Rad);
  glUniform1f(skyU.cloudiness, m.getFloat("_Cloudiness", 0.6f));
  glUniform1f(skyU.exposure, m.getFloat("_Exposure", 1));
  glEnable(GL_DEPTH_TEST);
  // With GL_LESS, a sky at the far plane would fail against the cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao);
  // Three vertices with no buffers: the vertex shader has just the vertex index to place them by.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Must be on again, since a masked depth buffer is not cleared by glClear either.
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
}

RenderSystem::RenderSystem(Engine& engine, RenderWorld& world, GlContext& context)
    : impl_(std::make_unique<Impl>(engine, world, context)) {
  impl_->ready = impl_->init();
  // The world gets a reader only once the renderer can deliver a picture.
  if (impl_->ready) world.attachReader(this);
}

RenderSystem::~RenderSystem() {
  // Detached first, so the world is not left with a pointer to a destroyed reader.
  impl_->world.attachReader(nullptr);
  if (impl_->emptyVao) glDeleteVertexArrays(1, &impl_->emptyVao);
}

// Setup is tried once, in the constructor, so this does not change later.
bool RenderSystem::ready() const { return impl_->ready; }
const RenderStats& RenderSystem::stats() const { return impl_->stats; }
GlContext& RenderSystem::context() const { return impl_->context; }
// From the next frame on, each stage ends in a glFinish: the times include the GPU's work, but the
// frame itself gets slower.
void RenderSystem::setStageTiming(bool on) {
  impl_->stageTiming = on;
}

void RenderSystem::onRender() {
  if (impl_->ready) impl_->frame();
}

void RenderSystem::onSceneUnload() {
  // The old scene's objects are destroyed after this call: their meshes are still held now.
  if (impl_->ready) impl_->sceneChanged = true;
}

// Copies the last frame's pixels from (x, y) on into `out`. Parts of `out` beyond the screen keep
// their contents: with x = -10 and a width of 100, screen columns 0 to 89 land in columns 10 to
// 99.
void RenderSystem::readScreen(int x, int y, Texture& out) {
  if (!impl_->ready) return;
  const PixelSize screen = impl_->screen.size();
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + out.width(), screen.width), y1 = std::min(y + out.height(), screen.height);
  // Also returns before a first frame has made a target, leaving `out` as it is.
  if (x1 <= x0 || y1 <= y0 || !impl_->screen.resolvedFramebuffer()) return;
  const int w = x1 - x0, h = y1 - y0;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The finished picture: in the context's framebuffer after edge smoothing, else in the resolved one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->postPassed ? impl_->context.framebuffer()
                                                           : impl_->screen.resolvedFramebuffer());
  // Rows are packed without padding, as the index arithmetic below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Read with alpha although it is dropped below: RGBA bytes are the combination OpenGL ES
  // guarantees for such framebuffers.
  glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * 3);
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const uint8_t* p = &rgba[(static_cast<size_t>(row) * w + col) * 4];
      rgb[col * 3] = p[0], rgb[col * 3 + 1] = p[1], rgb[col * 3 + 2] = p[2];
    }
    // One row at a time, shifted by what was clipped on the left and at the bottom.
    out.setRegion(x0 - x, y0 - y + row, w, 1, rgb.data(), rgb.size());
  }
}

// Returns a new texture with the whole picture, alpha included, or nullptr if the renderer is not
// ready or the texture is no usable target. glReadPixels waits for the GPU, so this stalls the
// caller.
std::shared_ptr<Texture> RenderSystem::readRenderTexture(const std::shared_ptr<Texture>& texture) {
  if (!impl_->ready) return nullptr;
  const GpuRenderTarget* target = impl_->cache.renderTarget(texture);
  if (!target) return nullptr;
  auto out = Texture::create(target->size.width, target->size.height, TextureFormat::RGBA8);
  std::vector<uint8_t> pixels(static_cast<size_t>(target->size.width) * target->size.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, target->size.width, target->size.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out->setPixels(std::move(pixels));
  return out;
}

}  // namespace bl
