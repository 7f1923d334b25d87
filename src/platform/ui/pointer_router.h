#pragma once
// Turns pointer changes into element events: a pointer that goes down is
// given to the front-most raycast target under it, or rather to the nearest
// object at or above that target with a pointer handler; that object gets the
// pointer's drags and its up, and a click when the pointer comes up over it.
// Every pointer id is followed on its own.
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/vec.h"
#include "platform/ui/pointer_handler.h"

namespace bl {

class Object;
class UiSystem;

class PointerRouter {
 public:
  explicit PointerRouter(UiSystem& ui) : ui_(ui) {}

  void down(int pointerId, Vec2 position);
  void drag(int pointerId, Vec2 position);
  void up(int pointerId, Vec2 position);
  // Lets go of every pointer without events (scene change).
  void releaseAll() { pressed_.clear(); }

  // Down and up on `target` at `position`, as a tap that lands on it would be.
  // False when nothing at or above the target takes pointers.
  bool tap(Object& target, Vec2 position, int pointerId);

  // The object a pointer is held on, or nullptr.
  Object* pressedObject(int pointerId) const;

  // The nearest object at or above `start` with an enabled pointer handler.
  static Object* handlerObject(Object* start);

 private:
  struct Pressed {
    int id;
    Ref<Object> target;
    Vec2 pressPosition;
    Vec2 last;
  };
  Pressed* find(int id);

  UiSystem& ui_;
  std::vector<Pressed> pressed_;
};

}  // namespace bl
