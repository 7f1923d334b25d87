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

std::optional<Rect> intersect(const std::optional<Rect>& clip, const Rect& r) {
  if (!clip) return r;
  const Vec2 lo = max(clip->min(), r.min()), hi = min(clip->max(), r.max());
  return Rect::fromMinMax(lo, max(lo, hi));
}

bool inside(const std::optional<Rect>& clip, Vec2 p) {
  return !clip || (p.x >= clip->x && p.x <= clip->x + clip->width && p.y >= clip->y && p.y <= clip->y + clip->height);
}

// Walks a canvas in drawing order: each active object with its screen matrix
// and the clip its masks set, and a call once its subtree is done.
template <class Visit, class Leave>
void walk(Object& o, const Mat4& parent, const std::optional<Rect>& clip, bool isRoot, Visit& visit, Leave& leave) {
  if (!o.activeInHierarchy()) return;
  const RectTransform* rect = o.getComponent<RectTransform>();
  Mat4 m;
  if (isRoot && rect) {
    m = rect->screenMatrix();
  } else {
    if (rect) rect->refresh();
    const Transform& t = o.transform();
    m = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
  }
  std::optional<Rect> inner = clip;
  const Mask* mask = o.getComponent<Mask>();
  if (mask && mask->isActiveAndEnabled() && rect) inner = intersect(clip, rect->screenRect());
  visit(o, m, clip, inner, mask && mask->isActiveAndEnabled() ? mask : nullptr);
  // Nothing here should change the tree, but a copy keeps the walk safe if something does.
  const std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children) walk(child->object(), m, inner, false, visit, leave);
  leave(o, clip, inner);
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), router_(*this) {
  if (RenderWorld* world = RenderWorld::find(engine_)) {
    overlayId_ = world->addOverlay(kOverlayOrder, [this](SpriteBatch& batch) { draw(batch); });
  }
}

UiSystem::~UiSystem() {
  if (overlayId_ != 0) {
    if (RenderWorld* world = RenderWorld::find(engine_)) world->removeOverlay(overlayId_);
  }
}

UiSystem* UiSystem::find(Engine& engine) { return engine.system<UiSystem>(); }

Vec2 UiSystem::screenSize() const {
  if (const RenderWorld* world = RenderWorld::find(engine_)) {
    const PixelSize s = world->screenSize();
    if (!s.empty()) return {static_cast<float>(s.width), static_cast<float>(s.height)};
  }
  if (const Input* input = engine_.system<Input>()) return input->screenSize();
  return kFallbackScreen;
}

void UiSystem::add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::add(SpriteMask& mask) {
  if (std::find(spriteMasks_.begin(), spriteMasks_.end(), &mask) == spriteMasks_.end()) spriteMasks_.push_back(&mask);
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
  auto visit = [](Object&, const Mat4&, const std::optional<Rect>&, const std::optional<Rect>&, const Mask*) {};
  auto leave = [](Object&, const std::optional<Rect>&, const std::optional<Rect>&) {};
  for (Canvas* c : canvasesInOrder()) walk(c->object(), Mat4(), std::nullopt, true, visit, leave);
}

void UiSystem::draw(SpriteBatch& batch) {
  auto visit = [&batch](Object& o, const Mat4& m, const std::optional<Rect>& outer, const std::optional<Rect>& inner,
                        const Mask* mask) {
    if (!mask || mask->showMaskGraphic) {
      UiDrawContext context(batch, m);
      for (const auto& component : o.components()) {
        const auto* g = dynamic_cast<const Graphic*>(component.get());
        if (g && g->isActiveAndEnabled()) g->draw(context);
      }
    }
    if (inner != outer) batch.setClipRect(inner);
  };
  auto leave = [&batch](Object&, const std::optional<Rect>& outer, const std::optional<Rect>& inner) {
    if (inner != outer) batch.setClipRect(outer);
  };
  for (Canvas* c : canvasesInOrder()) walk(c->object(), Mat4(), std::nullopt, true, visit, leave);
  batch.setClipRect(std::nullopt);
}

std::vector<Graphic*> UiSystem::raycastAll(Vec2 screen) const {
  std::vector<Graphic*> hits;
  auto visit = [&hits, screen](Object& o, const Mat4&, const std::optional<Rect>& outer, const std::optional<Rect>&,
                               const Mask*) {
    if (!inside(outer, screen)) return;
    for (const auto& component : o.components()) {
      auto* g = dynamic_cast<Graphic*>(component.get());
      if (g && g->raycastTarget && g->isActiveAndEnabled() && g->rectTransform().containsScreenPoint(screen)) {
        hits.push_back(g);
      }
    }
  };
  auto leave = [](Object&, const std::optional<Rect>&, const std::optional<Rect>&) {};
  for (Canvas* c : canvasesInOrder()) walk(c->object(), Mat4(), std::nullopt, true, visit, leave);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UiSystem::raycast(Vec2 screen) const {
  const std::vector<Graphic*> hits = raycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

void UiSystem::onBeginFrame() {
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
