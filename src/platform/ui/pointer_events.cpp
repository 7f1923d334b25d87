/*
 * Passes each pointer event on to two kinds of listener: first the calls stored in data, then the
 * listeners added in code, which also get the event data.
 */
#include "platform/ui/pointer_events.h"

#include "platform/core/engine.h"

namespace bl {

void PointerEvents::run(const std::vector<PersistentCall>& calls, const char* event) {
  // No event value is handed over, so stored calls receive just their own constant argument. The
  // empty check avoids building the text for nothing.
  if (!calls.empty()) invokeAll(calls, engine(), "pointer events of '" + object().path() + "' " + event);
}

void PointerEvents::onPointerDown(const PointerEventData& e) {
  run(onPointerDown_, "onPointerDown");
  down_.invoke(e);
}

void PointerEvents::onDrag(const PointerEventData& e) {
  run(onDrag_, "onDrag");
  drag_.invoke(e);
}

void PointerEvents::onPointerUp(const PointerEventData& e) {
  run(onPointerUp_, "onPointerUp");
  up_.invoke(e);
}

void PointerEvents::onPointerClick(const PointerEventData& e) {
  run(onPointerClick_, "onPointerClick");
  click_.invoke(e);
}

void PointerEvents::describe(TypeBuilder<PointerEvents>& t) {
  t.field("onPointerDown", &PointerEvents::onPointerDown_)
      .field("onDrag", &PointerEvents::onDrag_)
      .field("onPointerUp", &PointerEvents::onPointerUp_)
      .field("onPointerClick", &PointerEvents::onPointerClick_);
}

}  // namespace bl
