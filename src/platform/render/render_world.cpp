/*
 * Keeps the lists of enabled components that drawing code reads, along with the overlays and
 * screenshot requests waiting for their point in the frame. Components are held as bare pointers,
 * so each must be removed before it is destroyed. Pixels come only through the attached reader;
 * without one, grabs return a texture nothing was copied into. Debug lines get the time in
 * onBeginFrame(), while onEndFrame() expires them and saves the screenshots queued up to then.
 */
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/lens_flare.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/quality_tier.h"
#include "platform/render/render_environment.h"

namespace bl {

namespace {

template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  // Adding the same component twice leaves one entry in its first place, which matters because
  // mainCamera() and environment() go by list order.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeItem(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  // Erasing shifts the later entries down and so keeps their order; an item not in the list is
  // ignored.
  if (it != list.end()) list.erase(it);
}

}  // namespace

RenderWorld::RenderWorld(Engine& engine, PixelSize screenSize, QualitySettings quality)
    : engine_(engine), screenSize_(screenSize), quality_(quality) {
  std::string error;
  defaultSky_ = engine.assets().get<Material>("Sky", &error);
  // A missing sky is logged and the world carries on with a null defaultSky_, so skybox() can
  // return null.
  if (!defaultSky_) engine.log().error("no default sky, cameras clearing to the sky clear to their colour: " + error);
}

RenderWorld::~RenderWorld() = default;

RenderWorld* RenderWorld::find(Engine& engine) { return engine.system<RenderWorld>(); }

// The whole settings struct is replaced, so single settings changed earlier are lost, except the
// frame rate: one paced to 30 stays at 30 whatever the new tier holds.
bool RenderWorld::setQualityTier(const std::string& name) {
  const std::optional<QualitySettings> tier = qualityTier(name);
  if (!tier) return false;
  // The frame rate the app paces to is not a matter of picture quality.
  const int targetFrameRate = quality_.targetFrameRate;
  quality_ = *tier;
  quality_.targetFrameRate = targetFrameRate;
  qualityTier_ = name;
  return true;
}

void RenderWorld::setScreenSize(PixelSize size) {
  // An empty size leaves the last usable one in place.
  if (!size.empty()) screenSize_ = size;
}

Camera* RenderWorld::mainCamera() const {
  for (Camera* c : cameras_) {
    if (c->object().compareTag("MainCamera")) return c;
  }
  return nullptr;
}

// Disabling the latest environment brings back the one enabled before it. Settings without a sky
// get the default one, and the result is a copy, so changing it does not change the scene.
EnvironmentSettings RenderWorld::environment() const {
  EnvironmentSettings s = environments_.empty() ? EnvironmentSettings{} : environments_.back()->settings();
  if (!s.skybox) s.skybox = defaultSky_;
  return s;
}

std::shared_ptr<Material> RenderWorld::skybox() const { return environment().skybox; }

std::shared_ptr<Texture> RenderWorld::readScreen(const Rect& pixels) {
  // Fractions are cut off before the check, so a rectangle 0.9 pixels wide counts as empty.
  const int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
  if (w <= 0 || h <= 0) {
    engine_.log().error("screen grab of an empty rectangle (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return nullptr;
  }
  auto out = Texture::create(w, h, TextureFormat::RGB8);
  const int x = static_cast<int>(pixels.x), y = static_cast<int>(pixels.y);
  // On a 1920 pixel wide screen, x = 1900 with w = 40 reaches 1940 and warns. The grab still goes
  // ahead at its full size.
  if (x < 0 || y < 0 || x + w > screenSize_.width || y + h > screenSize_.height) {
    engine_.log().warning("screen grab (" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) +
                          "x" + std::to_string(h) + ") reaches off the " + std::to_string(screenSize_.width) + "x" +
                          std::to_string(screenSize_.height) + " screen; the rest is black");
  }
  if (reader_) {
    reader_->readScreen(x, y, *out);
  } else if (!saidBlank_) {
    saidBlank_ = true;
    engine_.log().info("nothing is drawn (headless): screen grabs are black");
  }
  return out;
}

// Only queues the request; onEndFrame() reads the pixels and writes the file.
void RenderWorld::captureScreenshot(std::string path, ImageFileFormat format, int jpegQuality) {
  shots_.push_back({std::move(path), format, jpegQuality});
}

int RenderWorld::addOverlay(int order, OverlayDrawer drawer) {
  const int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(drawer)});
  // The stable sort keeps overlays of equal order in the order they were added: adding order 0 to
  // a list of 0 and 5 puts it between them.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
  return id;
}

void RenderWorld::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderWorld::drawOverlays(SpriteBatch& batch) {
  // A drawer may remove overlays while drawing: walk a copy.
  const std::vector<Overlay> overlays = overlays_;
  // An overlay removed by an earlier drawer is still drawn in this pass, and one added meanwhile
  // waits for the next.
  for (const Overlay& o : overlays) {
    // Calling an empty std::function would throw.
    if (o.draw) o.draw(batch);
  }
}

void RenderWorld::add(Camera& c) { addOnce(cameras_, &c); }
void RenderWorld::remove(Camera& c) { removeItem(cameras_, &c); }
void RenderWorld::add(Light& l) { addOnce(lights_, &l); }
void RenderWorld::remove(Light& l) { removeItem(lights_, &l); }
void RenderWorld::add(ParticleSystem& p) { addOnce(particles_, &p); }
void RenderWorld::remove(ParticleSystem& p) { removeItem(particles_, &p); }
void RenderWorld::add(LensFlare& f) { addOnce(flares_, &f); }
void RenderWorld::remove(LensFlare& f) { removeItem(flares_, &f); }
void RenderWorld::add(RenderEnvironment& e) { addOnce(environments_, &e); }
void RenderWorld::remove(RenderEnvironment& e) { removeItem(environments_, &e); }

// worldSlot_ is the renderer's index in renderers_ and is negative while it is in no list, so
// adding and removing need no search.
void RenderWorld::add(MeshRenderer& r) {
  if (r.worldSlot_ >= 0) return;
  r.worldSlot_ = static_cast<int>(renderers_.size());
  renderers_.push_back(&r);
}

void RenderWorld::remove(MeshRenderer& r) {
  const int slot = r.worldSlot_;
  // The slot must also point back at this renderer, so one that is not in this world's list
  // changes nothing.
  if (slot < 0 || slot >= static_cast<int>(renderers_.size()) || renderers_[slot] != &r) return;
  // Order does not matter for renderers: the last one takes the freed slot.
  renderers_[slot] = renderers_.back();
  // Removing B from A, B, C, D gives A, D, C, and D must learn that its slot is now 1.
  renderers_[slot]->worldSlot_ = slot;
  renderers_.pop_back();
  // Comes last because a renderer at the end of the list is its own replacement and has just been
  // given its slot again.
  r.worldSlot_ = -1;
}

void RenderWorld::onBeginFrame() { debugLines_.setTime(engine_.time().timePrecise()); }

void RenderWorld::onEndFrame() {
  std::vector<PendingShot> shots;
  // Emptying the queue first means a request made while these are being saved waits for the next
  // frame. A failed shot is logged and not retried.
  shots.swap(shots_);
  for (const PendingShot& shot : shots) {
    auto picture = readScreen({0, 0, static_cast<float>(screenSize_.width), static_cast<float>(screenSize_.height)});
    std::string error;
    if (picture && !writeImageFile(*picture, shot.path, shot.format, shot.quality, error)) {
      engine_.log().error("screenshot not saved: " + error);
    }
  }
  debugLines_.expire(engine_.time().timePrecise());
}

}  // namespace bl
