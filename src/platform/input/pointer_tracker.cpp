/*
 * Queues pointer changes as they arrive and replays them into the pointer list once per frame.
 * down, drag and up check downAfterQueue_, which changes at once, while pointers_ and events_
 * change only in beginFrame, so the two can disagree between frames.
 */
#include "platform/input/pointer_tracker.h"

#include <algorithm>

namespace bl {

bool PointerTracker::isDown(int id) const {
  return std::find(downAfterQueue_.begin(), downAfterQueue_.end(), id) != downAfterQueue_.end();
}

bool PointerTracker::down(int id, Vec2 position) {
  if (isDown(id)) return drag(id, position);
  downAfterQueue_.push_back(id);
  queue_.push_back({id, PointerPhase::Began, position});
  return true;
}

bool PointerTracker::drag(int id, Vec2 position) {
  if (!isDown(id)) return false;
  queue_.push_back({id, PointerPhase::Moved, position});
  return true;
}

bool PointerTracker::up(int id, Vec2 position) {
  if (!isDown(id)) return false;
  std::erase(downAfterQueue_, id);
  queue_.push_back({id, PointerPhase::Ended, position});
  return true;
}

Pointer* PointerTracker::find(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void PointerTracker::beginFrame() {
  events_.clear();
  // An ended pointer stays listed for one full frame so that readers can see its last phase and
  // position.
  std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
  for (Pointer& p : pointers_) {
    p.phase = PointerPhase::Stationary;
    p.delta = {};
  }
  for (const PointerEvent& e : queue_) {
    Pointer* p = find(e.id);
    if (e.phase == PointerPhase::Began) {
      // The same id lifted and put down again within one frame keeps one entry.
      if (!p) p = &pointers_.emplace_back();
      *p = Pointer{e.id, e.position, {}, PointerPhase::Began};
    } else if (p) {
      // Moves within a frame add up: x going from 10 to 14 to 11 leaves a delta of 1.
      p->delta += e.position - p->position;
      p->position = e.position;
      // A press that also moves in its first frame still reads as Began, but an end replaces
      // either phase.
      if (e.phase == PointerPhase::Ended || p->phase != PointerPhase::Began) p->phase = e.phase;
    }
    events_.push_back(e);
  }
  queue_.clear();
}

}  // namespace bl
