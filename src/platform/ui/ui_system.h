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
class Mask;
class Object;
class RectTransform;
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
  // An active object of a canvas, in drawing order (depth first), with what the
  // frame's passes look up on it.
  struct Node {
    Object* object = nullptr;
    const RectTransform* rect = nullptr;
    const Mask* mask = nullptr;
    int parent = -1;          // node index
    int end = 0;              // one past the last node of its subtree
    size_t firstGraphic = 0;  // in graphics
    size_t graphicCount = 0;
  };
  // A root canvas's tree, built again only when the engine's structure version moves on.
  struct CanvasTree {
    const Canvas* canvas = nullptr;
    uint64_t structure = 0;
    std::vector<Node> nodes;
    std::vector<Graphic*> graphics;
    std::vector<Rect> rects;  // layout's scratch: each node's rectangle
  };
  CanvasTree& treeOf(const Canvas& canvas) const;
  static void addNodes(CanvasTree& tree, Object& object, int parent);
  // Each node with its screen matrix and the clip its masks set, and a call once its subtree is done.
  template <class Visit, class Leave>
  void walk(const Canvas& canvas, Visit& visit, Leave& leave) const;

  Engine& engine_;
  mutable std::vector<std::unique_ptr<CanvasTree>> trees_;
  std::vector<Canvas*> canvases_;
  std::vector<SpriteMask*> spriteMasks_;
  uint64_t maskVersion_ = 1;
  PointerRouter router_;
  int overlayId_ = 0;
};

}  // namespace bl
