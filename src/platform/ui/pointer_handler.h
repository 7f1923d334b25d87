#pragma once
// Pointer events on a UI element. A component that also derives from
// PointerHandler gets the events of pointers that went down on its object's
// element (or on an element below it that handles nothing itself): down, a
// drag for every move while held, up, and a click when the pointer comes up
// over the element it went down on. Each finger is a pointer of its own.
#include "platform/math/vec.h"

namespace bl {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // px, from the bottom-left of the screen
  Vec2 pressPosition;  // px, where the pointer went down
  Vec2 delta;          // px moved since the last event of this pointer
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  // False while it ignores pointers (a button that is not interactable).
  virtual bool acceptsPointer() const { return true; }
};

}  // namespace bl
