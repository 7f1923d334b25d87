/*
 * Lays out, draws and hit-tests the root canvases over one flat, depth-first list of nodes per
 * canvas. treeOf hands out that list and builds it again when the engine's structure version has
 * moved on, so the passes share one order and one set of component lookups. onBeginFrame lays out
 * first and then feeds the frame's pointer events to the router, while draw runs when the render
 * world calls the overlay added in the constructor. Drawing and hit testing both go through walk,
 * so a mask clips what is seen and what can be touched by the same rectangle.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace bl {
namespace {

// No clip means unbounded, so the result is then r itself. Rectangles that do not meet give an
// empty one instead of a negative size: 0..10 against 20..30 on an axis has lo 20 and hi 10, and
// hi is raised to 20 for a width of 0.
std::optional<Rect> intersect(const std::optional<Rect>& clip, const Rect& r) {
  if (!clip) return r;
  const Vec2 lo = max(clip->min(), r.min()), hi = min(clip->max(), r.max());
  return Rect::fromMinMax(lo, max(lo, hi));
}

bool inside(const std::optional<Rect>& clip, Vec2 p) {
  return !clip || (p.x >= clip->x && p.x <= clip->x + clip->width && p.y >= clip->y && p.y <= clip->y + clip->height);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), router_(*this) {
  // Without a render world the id stays 0 and nothing is drawn, but layout and pointer routing
  // still work.
  if (RenderWorld* world = RenderWorld::find(engine_)) {
    overlayId_ = world->addOverlay(kOverlayOrder, [this](SpriteBatch& batch) { draw(batch); });
  }
}

UiSystem::~UiSystem() {
  if (overlayId_ != 0) {
    // The world is looked up again rather than kept, since it may no longer be in the engine by
    // now.
    if (RenderWorld* world = RenderWorld::find(engine_)) world->removeOverlay(overlayId_);
  }
}

UiSystem* UiSystem::find(Engine& engine) { return engine.system<UiSystem>(); }

// Appends the object and its active descendants, parents before children; an inactive object
// leaves out its whole subtree. For a root with children A and C, where A has a child B, the order
// is root, A, B, C at 0 to 3, with ends 4, 3, 3 and 4.
void UiSystem::addNodes(CanvasTree& tree, Object& object, int parent) {
  if (!object.activeInHierarchy()) return;
  const int index = static_cast<int>(tree.nodes.size());
  Node node;
  node.object = &object;
  node.rect = object.getComponent<RectTransform>();
  node.mask = object.getComponent<Mask>();
  node.parent = parent;
  node.firstGraphic = tree.graphics.size();
  for (const auto& component : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(component.get())) tree.graphics.push_back(g);
  }
  node.graphicCount = tree.graphics.size() - node.firstGraphic;
  tree.nodes.push_back(node);
  for (Transform* child : object.transform().children()) addNodes(tree, child->object(), index);
  // Written through the index because the recursion grows the vector and may move the nodes; the
  // end is known only once all descendants are in.
  tree.nodes[index].end = static_cast<int>(tree.nodes.size());
}

// Finds or creates the canvas's cached tree and brings it up to date. Trees are held by pointer,
// so the returned reference stays good when another canvas adds its own, until remove drops this
// one.
UiSystem::CanvasTree& UiSystem::treeOf(const Canvas& canvas) const {
  CanvasTree* tree = nullptr;
  for (auto& t : trees_) {
    if (t->canvas == &canvas) tree = t.get();
  }
  if (!tree) {
    trees_.push_back(std::make_unique<CanvasTree>());
    tree = trees_.back().get();
    tree->canvas = &canvas;
  }
  const uint64_t structure = engine_.structureVersion();
  if (tree->structure != structure) {
    tree->structure = structure;
    tree->nodes.clear();
    tree->graphics.clear();
    addNodes(*tree, canvas.object(), -1);
  }
  return *tree;
}

// Visits the nodes in drawing order and keeps the ancestors of the current one on a stack, which
// supplies the parent's matrix and clip without climbing the hierarchy. Each visit is paired with
// one leave after its subtree, even when the pass stops early, so callers can undo there what they
// set in visit.
template <class Visit, class Leave>
void UiSystem::walk(const Canvas& canvas, Visit& visit, Leave& leave) const {
  const CanvasTree& tree = treeOf(canvas);
  struct Open {
    int node;
    int end;
    Mat4 matrix;
    std::optional<Rect> clip, inner;
  };
  std::vector<Open> open;
  for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i) {
    // The tree should not change during a pass; if it does, the rest waits for the next one.
    if (engine_.structureVersion() != tree.structure) break;
    // Closes the subtrees that finished before this node, innermost first. If node 1 ends at 3 and
    // node 2 also ends at 3, reaching node 3 leaves 2 and then 1.
    while (!open.empty() && open.back().end <= i) {
      leave(*tree.nodes[open.back().node].object, open.back().clip, open.back().inner);
      open.pop_back();
    }
    const Node& node = tree.nodes[i];
    const std::optional<Rect> clip = open.empty() ? std::nullopt : open.back().inner;
    Mat4 m;
    // The root's matrix comes from its rectangle; every other node multiplies its local transform
    // onto the parent's matrix.
    if (i == 0 && node.rect) {
      m = node.rect->screenMatrix();
    } else {
      if (node.rect) node.rect->refresh();
      const Transform& t = node.object->transform();
      m = (open.empty() ? Mat4() : open.back().matrix) * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    }
    const Mask* mask = node.mask && node.mask->isActiveAndEnabled() ? node.mask : nullptr;
    // A mask narrows the clip for its descendants only: the node itself is visited with the clip
    // it inherited, and nested masks intersect.
    std::optional<Rect> inner = clip;
    if (mask && node.rect) inner = intersect(clip, node.rect->screenRect());
    visit(*node.object, m, clip, inner, mask, &tree.graphics[node.firstGraphic], node.graphicCount);
    open.push_back({i, node.end, m, clip, inner});
  }
  while (!open.empty()) {
    leave(*tree.nodes[open.back().node].object, open.back().clip, open.back().inner);
    open.pop_back();
  }
}

Vec2 UiSystem::screenSize() const {
  if (const RenderWorld* world = RenderWorld::find(engine_)) {
    const PixelSize s = world->screenSize();
    // An empty size counts as unknown, so the input's screen is asked next.
    if (!s.empty()) return {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  if (const Input* input = engine_.system<Input>()) return input->screenSize();
  return kFallbackScreen;
}

void UiSystem::add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  std::erase_if(trees_, [&canvas](const auto& t) { return t->canvas == &canvas; });
}

void UiSystem::add(SpriteMask& mask) {
  if (std::find(spriteMasks_.begin(), spriteMasks_.end(), &mask) == spriteMasks_.end()) spriteMasks_.push_back(&mask);
  // The version moves even when the mask was already listed, so a reader comparing versions may
  // refresh once too often but not miss a change.
  ++maskVersion_;
}

void UiSystem::remove(SpriteMask& mask) {
  std::erase(spriteMasks_, &mask);
  ++maskVersion_;
}

uint64_t UiSystem::spriteMaskVersion() const { return maskVersion_; }

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    if (c->isRoot()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiSystem::layout() {
  // Top down, each element inside its parent's rectangle of this pass: no element climbs its parents.
  for (Canvas* c : canvasesInOrder()) {
    CanvasTree& tree = treeOf(*c);
    tree.rects.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      if (engine_.structureVersion() != tree.structure) break;  // a move changed the tree: next frame
      const Node& node = tree.nodes[i];
      if (!node.rect) continue;
      // Parents come before children in the list, so the parent's rectangle is already this
      // pass's. A parent without a RectTransform gives nullptr.
      const bool parentHasRect = node.parent >= 0 && tree.nodes[node.parent].rect;
      tree.rects[i] = node.rect->layOut(parentHasRect ? &tree.rects[node.parent] : nullptr);
    }
  }
}

void UiSystem::draw(SpriteBatch& batch) {
  auto visit = [&batch](Object&, const Mat4& m, const std::optional<Rect>& outer, const std::optional<Rect>& inner,
                        const Mask* mask, Graphic* const* graphics, size_t graphicCount) {
    if (!mask || mask->showMaskGraphic) {
      UiDrawContext context(batch, m);
      for (size_t i = 0; i < graphicCount; ++i) {
        if (graphics[i]->isActiveAndEnabled()) graphics[i]->draw(context);
      }
    }
    // Set after the mask's own graphics are drawn, so they are not cut by it. The batch is touched
    // only where the clip really changes, and leave puts the outer clip back under the same
    // condition.
    if (inner != outer) batch.setClipRect(inner);
  };
  auto leave = [&batch](Object&, const std::optional<Rect>& outer, const std::optional<Rect>& inner) {
    if (inner != outer) batch.setClipRect(outer);
  };
  for (Canvas* c : canvasesInOrder()) walk(*c, visit, leave);
  // Whatever is drawn into the batch after the canvases starts unclipped.
  batch.setClipRect(std::nullopt);
}

std::vector<Graphic*> UiSystem::raycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  auto visit = [&hits, screen](Object&, const Mat4&, const std::optional<Rect>& outer, const std::optional<Rect>&,
                               const Mask*, Graphic* const* graphics, size_t graphicCount) {
    if (!inside(outer, screen)) return;
    for (size_t i = 0; i < graphicCount; ++i) {
      Graphic* g = graphics[i];
      if (g->raycastTarget && g->isActiveAndEnabled() && g->rectTransform().containsScreenPoint(screen)) {
        hits.push_back(g);
      }
    }
  };
  auto leave = [](Object&, const std::optional<Rect>&, const std::optional<Rect>&) {};
  for (Canvas* c : canvasesInOrder()) walk(*c, visit, leave);
  // The walk collects in drawing order, so what was drawn last, and lies in front, comes first
  // after the reversal.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiSystem::raycast(Vec2 screen) const {
  const std::vector<Graphic*> hits = raycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

void UiSystem::onBeginFrame() {
  // Layout runs even without input, and before routing, so that hit tests see this frame's
  // rectangles.
  layout();
  const Input* input = engine_.system<Input>();
  if (!input) return;
  // Handlers may change anything: route a copy.
  const std::vector<PointerEvent> events = input->pointerEvents();
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::Began:
        router_.down(e.id, e.position);
        break;
      case PointerPhase::Moved:
        router_.drag(e.id, e.position);
        break;
      case PointerPhase::Ended:
        router_.up(e.id, e.position);
        break;
      case PointerPhase::Stationary:
        break;
    }
  }
}

}  // namespace bl
