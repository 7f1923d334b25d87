/*
 * Walks the object tree under each canvas and gathers the elements a pointer can reach. An element
 * passes if it is active, has a RectTransform and an accepting handler, shows some area on the
 * screen, is hit at one probe point or more and weighs more than 0. The results point at live
 * objects without owning them, so they are meant for use in the same frame.
 */
#include "platform/app/monkey_targets.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace bl {

bool takesPointersNow(const Object& object) {
  for (const auto& c : object.components()) {
    auto* handler = dynamic_cast<PointerHandler*>(c.get());
    if (handler && c->isActiveAndEnabled() && handler->acceptsPointer()) return true;
  }
  return false;
}

namespace {

// A handler besides a button (a pedal's press and release events) wants holds more than taps.
MonkeyTarget::Kind kindOf(const Object& object) {
  if (object.getComponent<Slider>()) return MonkeyTarget::Kind::Slider;
  for (const auto& c : object.components()) {
    // An object with both a button and another handler counts as Other.
    if (dynamic_cast<PointerHandler*>(c.get()) && !dynamic_cast<Button*>(c.get()))
      return MonkeyTarget::Kind::Other;
  }
  return MonkeyTarget::Kind::Button;
}

// The centre first, then a ring of points towards the corners: a partly covered element is
// still found, and a tap may land anywhere on it.
constexpr float kProbeFractions[][2] = {{0.5f, 0.5f},   {0.25f, 0.25f}, {0.75f, 0.25f},
                                        {0.25f, 0.75f}, {0.75f, 0.75f}, {0.5f, 0.2f},
                                        {0.5f, 0.8f},   {0.2f, 0.5f},   {0.8f, 0.5f}};

void collectTargets(Object& object, UiSystem& ui, Vec2 screen, const std::function<float(Object&)>& weight,
                    std::vector<MonkeyTarget>& targets) {
  // Ends the walk for the whole subtree, as nothing below an inactive object is active.
  if (!object.activeInHierarchy()) return;
  for (Transform* child : object.transform().children())
    collectTargets(child->object(), ui, screen, weight, targets);
  const RectTransform* rect = object.getComponent<RectTransform>();
  if (!rect || !takesPointersNow(object)) return;
  const Rect r = rect->screenRect();
  MonkeyTarget target;
  // A rectangle from x -40 to 60 is clipped to 0 to 60, so its centre probe lies at 30, not at 10.
  target.low = max(r.min(), Vec2{0, 0});
  target.high = min(r.max(), screen);
  if (!(target.high.x > target.low.x && target.high.y > target.low.y)) return;
  const Vec2 size = target.high - target.low;
  for (const auto& f : kProbeFractions) {
    const Vec2 p{target.low.x + size.x * f[0], target.low.y + size.y * f[1]};
    Graphic* hit = ui.raycast(p);
    // The graphic hit may belong to another object, such as a label, as long as its handler
    // resolves to this element.
    if (hit && PointerRouter::handlerObject(&hit->object()) == &object) target.points.push_back(p);
  }
  if (target.points.empty()) return;
  target.object = &object;
  target.kind = kindOf(object);
  target.weight = weight ? weight(object) : 1.0f;
  if (target.weight > 0) targets.push_back(std::move(target));
}

}  // namespace

std::vector<MonkeyTarget> findMonkeyTargets(Engine& engine, const std::function<float(Object&)>& weight) {
  std::vector<MonkeyTarget> targets;
  UiSystem* ui = UiSystem::find(engine);
  if (!ui) return targets;
  const Vec2 screen = ui->screenSize();
  for (Canvas* canvas : ui->canvasesInOrder()) collectTargets(canvas->object(), *ui, screen, weight, targets);
  return targets;
}

}  // namespace bl
