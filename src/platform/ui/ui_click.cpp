/*
 * Taps an object from code by sending the pointer system one tap at the middle of its rectangle,
 * or at (0, 0) when it has no RectTransform.
 */
#include "platform/ui/ui_click.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bl {

namespace {
constexpr int kClickPointerId = -1000;  // apart from the mouse (-1) and fingers (0 up)
}

bool clickObject(Engine& engine, Object& object) {
  UiSystem* ui = UiSystem::find(engine);
  if (!ui || !object.activeInHierarchy()) return false;
  Vec2 at{0, 0};
  if (const RectTransform* rect = object.getComponent<RectTransform>()) at = rect->screenRect().center();
  return ui->pointers().tap(object, at, kClickPointerId);
}

}  // namespace bl
