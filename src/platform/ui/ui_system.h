#pragma once
// Runs the screen-space UI: keeps the canvases, lays them out for the screen
// size, hands this frame's pointer events to the elements under them (at the
// start of the frame, after input is read) and draws the canvases as one
// overlay after the 3D cameras. Layout and pointer routing need no drawing.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/render/sprite_batch.h"
#include "platform/ui/pointer_router.h"

namespace bl {

class Canvas;
class Engine;
class Graphic;
class Object;
class SpriteMask;

class UiSystem : public EngineSystem {
 public:
  static constexpr int kOverlayOrder = 100;  // among the render world's overlays
  static constexpr Vec2 kFallbackScreen{1920, 1080};  // px, with nothing that knows the screen

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem* find(Engine& engine);

  // The screen in pixels: the render world's, else the input's.
  Vec2 screenSize() const;

  // Root canvases in drawing order (sort order, then the order they were enabled).
  std::vector<Canvas*> canvasesInOrder() const;
  // Writes every element's anchored position into its transform.
  void layout();
  // Draws every root canvas (the overlay calls this).
  void draw(SpriteBatch& batch);

  // The front-most raycast target under a screen point that no mask hides, or nullptr.
  Graphic* raycast(Vec2 screen) const;
  // Every raycast target under the point, front-most first.
  std::vector<Graphic*> raycastAll(Vec2 screen) const;

  PointerRouter& pointers() { return router_; }

  // World-space sprite masks, while enabled.
  void add(SpriteMask& mask);
  void remove(SpriteMask& mask);
  const std::vector<SpriteMask*>& spriteMasks() const { return spriteMasks_; }
  // Bumped whenever a sprite mask joins, leaves or changes.
  uint64_t spriteMaskVersion() const;
  void spriteMasksChanged() { ++maskVersion_; }

  void add(Canvas& canvas);
  void remove(Canvas& canvas);

  void onBeginFrame() override;
  void onSceneUnload() override { router_.releaseAll(); }

 private:
  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<SpriteMask*> spriteMasks_;
  uint64_t maskVersion_ = 1;
  PointerRouter router_;
  int overlayId_ = 0;
};

}  // namespace bl
