/*
 * Follows each pressed pointer from down to up and delivers its events to the object that took the
 * press. A down raycasts and climbs to an object with an enabled handler, then records the press;
 * drags and the up go to that recorded object wherever the pointer is now. tap sends the same
 * sequence without a raycast or a record. Targets are kept as handles because handlers may destroy
 * them.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace bl {
namespace {

enum class Event { Down, Drag, Up, Click };

// Handlers may switch objects off or destroy them: hold handles, check each.
void deliver(Object& target, Event event, const PointerEventData& data) {
  std::vector<Ref<Component>> components;
  for (const auto& c : target.components()) {
    if (dynamic_cast<PointerHandler*>(c.get())) components.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : components) {
    Component* c = ref.get();
    // Checked just before each call, so a handler disabled by an earlier one in the same delivery
    // is skipped.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(c);
    switch (event) {
      case Event::Down:
        handler->onPointerDown(data);
        break;
      case Event::Drag:
        handler->onDrag(data);
        break;
      case Event::Up:
        handler->onPointerUp(data);
        break;
      case Event::Click:
        handler->onPointerClick(data);
        break;
    }
  }
}

}  // namespace

Object* PointerRouter::handlerObject(Object* start) {
  for (Object* o = start; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      // acceptsPointer() plays no part here: an enabled handler that currently refuses pointers
      // still ends the climb.
      if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    }
  }
  return nullptr;
}

PointerRouter::Pressed* PointerRouter::find(int id) {
  auto it = std::find_if(pressed_.begin(), pressed_.end(), [id](const Pressed& p) { return p.id == id; });
  return it == pressed_.end() ? nullptr : &*it;
}

Object* PointerRouter::pressedObject(int pointerId) const {
  auto it = std::find_if(pressed_.begin(), pressed_.end(), [pointerId](const Pressed& p) { return p.id == pointerId; });
  return it == pressed_.end() ? nullptr : it->target.get();
}

void PointerRouter::down(int pointerId, Vec2 position) {
  // A repeated down replaces the old press of that id without sending it an up, keeping at most
  // one record per pointer.
  std::erase_if(pressed_, [pointerId](const Pressed& p) { return p.id == pointerId; });
  Graphic* hit = ui_.raycast(position);
  Object* target = hit ? handlerObject(&hit->object()) : nullptr;
  if (!target) return;
  // Recorded before delivery, so pressedObject() already answers while the down handlers run.
  pressed_.push_back({pointerId, target, position, position});
  deliver(*target, Event::Down, {pointerId, position, position, {0, 0}});
}

void PointerRouter::drag(int pointerId, Vec2 position) {
  Pressed* p = find(pointerId);
  if (!p) return;
  Object* target = p->target.get();
  if (!target) {
    std::erase_if(pressed_, [pointerId](const Pressed& q) { return q.id == pointerId; });
    return;
  }
  // The data is built and `last` moved on before delivery, because a handler may change the list
  // and leave `p` dangling. With last (100, 50) and position (104, 50) the delta is (4, 0).
  const PointerEventData data{pointerId, position, p->pressPosition, position - p->last};
  p->last = position;
  deliver(*target, Event::Drag, data);
}

void PointerRouter::up(int pointerId, Vec2 position) {
  Pressed* p = find(pointerId);
  if (!p) return;
  // Copied because erasing invalidates `p`. The record goes first, so the pointer no longer counts
  // as held during the up and click handlers.
  const Pressed pressed = *p;
  std::erase_if(pressed_, [pointerId](const Pressed& q) { return q.id == pointerId; });
  Object* target = pressed.target.get();
  if (!target) return;
  const PointerEventData data{pointerId, position, pressed.pressPosition, position - pressed.last};
  deliver(*target, Event::Up, data);
  // A click only when the pointer comes up over what it went down on.
  Graphic* hit = ui_.raycast(position);
  Object* over = hit ? handlerObject(&hit->object()) : nullptr;
  // The raycast runs after the up handlers and sees what they changed. The handle is read again
  // because they may have destroyed the target.
  if (over && over == pressed.target.get()) deliver(*over, Event::Click, data);
}

bool PointerRouter::tap(Object& start, Vec2 position, int pointerId) {
  if (!start.activeInHierarchy()) return false;
  Object* target = handlerObject(&start);
  if (!target) return false;
  bool accepted = false;
  // One accepting handler is enough; the events then go to all enabled handlers of the object.
  for (const auto& c : target->components()) {
    auto* handler = dynamic_cast<PointerHandler*>(c.get());
    if (handler && c->isActiveAndEnabled() && handler->acceptsPointer()) accepted = true;
  }
  if (!accepted) return false;
  const Ref<Object> held(target);
  const PointerEventData data{pointerId, position, position, {0, 0}};
  deliver(*target, Event::Down, data);
  if (held) deliver(*held, Event::Up, data);
  if (held) deliver(*held, Event::Click, data);
  return true;
}

}  // namespace bl
