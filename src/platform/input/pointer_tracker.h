#pragma once
// Touches and the mouse as pointers: each has an id, a position in screen
// pixels (x from the left, y from the bottom) and a phase for this frame.
// Changes are queued as they arrive and take effect at the next frame start,
// so a pointer that goes down and up between two frames still reports both.
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace bl {

enum class PointerPhase { Began, Moved, Stationary, Ended };

struct Pointer {
  int id = 0;
  Vec2 position;  // px
  Vec2 delta;     // px moved this frame
  PointerPhase phase = PointerPhase::Began;
};

// One change, in the order they happened this frame (Began, Moved or Ended).
struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::Began;
  Vec2 position;  // px
};

class PointerTracker {
 public:
  // False (nothing queued) for a drag or lift of a pointer that is not down;
  // a second down of a pointer that is down counts as a drag.
  bool down(int id, Vec2 position);
  bool drag(int id, Vec2 position);
  bool up(int id, Vec2 position);
  // Whether the pointer is down once the queued changes apply.
  bool isDown(int id) const;
  std::vector<int> downIds() const { return downAfterQueue_; }

  // Ended pointers go, the rest become stationary, then the queued changes apply.
  void beginFrame();

  const std::vector<Pointer>& pointers() const { return pointers_; }
  const std::vector<PointerEvent>& events() const { return events_; }

 private:
  Pointer* find(int id);

  std::vector<PointerEvent> queue_;
  std::vector<int> downAfterQueue_;
  std::vector<Pointer> pointers_;
  std::vector<PointerEvent> events_;
};

}  // namespace bl
