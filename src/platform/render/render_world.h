#pragma once
// The scene as the renderer sees it, kept whether or not anything is drawn:
// the enabled cameras, renderers, lights, particle systems and flares, the
// environment, quality settings, screen size, debug lines, screen grabs and
// 2D overlays. Headless runs have only this; a RenderSystem draws it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/render/debug_lines.h"
#include "platform/render/image_file.h"
#include "platform/render/material.h"
#include "platform/render/pixel_size.h"
#include "platform/render/quality_settings.h"
#include "platform/render/sprite_batch.h"

namespace bl {

class Camera;
class Engine;
class LensFlare;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderEnvironment;

struct EnvironmentSettings {
  Color ambientLight{0.50f, 0.54f, 0.62f, 1};
  bool fog = false;
  Color fogColor{0.74f, 0.84f, 0.93f, 1};
  float fogStart = 80;   // m
  float fogEnd = 400;    // m
  std::shared_ptr<Material> skybox;
};

// Where grabbed pixels come from when something draws (the RenderSystem).
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  // Copies the last drawn frame into `out` (RGB8), its bottom-left corner at (x, y) on the screen.
  virtual void readScreen(int x, int y, Texture& out) = 0;
};

class RenderWorld : public EngineSystem {
 public:
  RenderWorld(Engine& engine, PixelSize screenSize, QualitySettings quality);
  ~RenderWorld() override;
  // The world of an engine with the render module registered, else nullptr.
  static RenderWorld* find(Engine& engine);

  QualitySettings& quality() { return quality_; }
  // The tier the quality settings came from ("low", "medium", "high"), or
  // "custom" when they were given one by one.
  const std::string& qualityTierName() const { return qualityTier_; }
  // Switches to a named tier (a player's setting); false, changing nothing, for an unknown name.
  bool setQualityTier(const std::string& name);
  PixelSize screenSize() const { return screenSize_; }
  void setScreenSize(PixelSize size);
  // True when frames are drawn (a RenderSystem with a working context).
  bool rendering() const { return reader_ != nullptr; }

  // The first enabled camera (in the order they were enabled) tagged "MainCamera".
  Camera* mainCamera() const;
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  // The first enabled light: it lights the scene and casts the shadows.
  Light* sun() const { return lights_.empty() ? nullptr : lights_.front(); }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<LensFlare*>& lensFlares() const { return flares_; }
  // The latest enabled environment's settings, else the defaults (with the default sky).
  EnvironmentSettings environment() const;
  // The scene's sky material; set its "_Rotation" (degrees) to turn the sky.
  std::shared_ptr<Material> skybox() const;

  DebugLines& debugLines() { return debugLines_; }

  // The picture of the last drawn frame inside `pixels` (screen pixels from
  // the bottom-left), as an RGB8 texture of that size; grab at the end of a
  // frame for that frame. Parts off the screen, and every pixel when nothing
  // is drawn (headless), are black. nullptr for an empty rectangle.
  std::shared_ptr<Texture> readScreen(const Rect& pixels);
  // Writes the whole screen to a file once this frame has been drawn; failures are logged.
  void captureScreenshot(std::string path, ImageFileFormat format = ImageFileFormat::Png, int jpegQuality = 95);

  // 2D drawing after every camera; lower order first. Returns an id for removeOverlay.
  using OverlayDrawer = std::function<void(SpriteBatch&)>;
  int addOverlay(int order, OverlayDrawer drawer);
  void removeOverlay(int id);
  void drawOverlays(SpriteBatch& batch);

  // Components join while enabled.
  void add(Camera& c);
  void remove(Camera& c);
  void add(MeshRenderer& r);
  void remove(MeshRenderer& r);
  void add(Light& l);
  void remove(Light& l);
  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(LensFlare& f);
  void remove(LensFlare& f);
  void add(RenderEnvironment& e);
  void remove(RenderEnvironment& e);

  // The drawing side.
  void attachReader(ScreenReader* reader) { reader_ = reader; }

  void onBeginFrame() override;
  void onEndFrame() override;

 private:
  struct Overlay {
    int id, order;
    OverlayDrawer draw;
  };
  struct PendingShot {
    std::string path;
    ImageFileFormat format;
    int quality;
  };

  Engine& engine_;
  PixelSize screenSize_;
  QualitySettings quality_;
  std::string qualityTier_ = "custom";
  ScreenReader* reader_ = nullptr;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<LensFlare*> flares_;
  std::vector<RenderEnvironment*> environments_;
  std::shared_ptr<Material> defaultSky_;
  DebugLines debugLines_;
  std::vector<Overlay> overlays_;
  int nextOverlayId_ = 1;
  std::vector<PendingShot> shots_;
  bool saidBlank_ = false;
};

}  // namespace bl
