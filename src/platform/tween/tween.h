#pragma once
// A handle to one tween, for the settings chained after creation:
//
//   tweens.moveLocalX(item, -235, 0.5f).setEase(Ease::BackOut).setDelay(d).setOnComplete("Shown");
//
// Settings that shape the start (delay, speed, from) count only before the
// tween starts. A handle whose tween has ended, or that never got one because
// the call was refused, does nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/math/easing.h"
#include "platform/math/vec.h"

namespace bl {

class Object;
class TweenSystem;
struct TweenRecord;

using TweenId = uint64_t;  // 0: no tween

class Tween {
 public:
  Tween() = default;
  Tween(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

  TweenId id() const { return id_; }
  // True while the tween waits for its delay or runs.
  bool isActive() const;
  // Ends the tween where it is, without its on-complete action.
  void cancel() const;

  Tween setEase(Ease ease);
  // Game seconds from creation to the start; the start value is read then.
  Tween setDelay(float seconds);
  // Units (degrees for rotations) per second of game time. The duration
  // becomes distance / speed once the start value is known.
  Tween setSpeed(float unitsPerSecond);
  // Starts from this value instead of the current one: a float for the
  // single-axis kinds, a vector (Euler angles for rotations) for the others.
  Tween setFrom(float value);
  Tween setFrom(Vec3 value);
  // The on-complete action: one of a callback or a method sent by name.
  // Setting one replaces the other.
  Tween setOnComplete(std::function<void()> action);
  // Sends `method` to the components of the tween's own object.
  Tween setOnComplete(std::string method, MessageArg arg = {});
  Tween setOnCompleteTarget(Ref<Object> receiver, std::string method, MessageArg arg = {});
  // Called after every step with the value of a value tween; for the other
  // kinds with the eased fraction (0 to 1; back and elastic eases overshoot).
  Tween setOnUpdate(std::function<void(float)> action);

 private:
  TweenRecord* waiting() const;  // the record while the tween has not started
  TweenRecord* live() const;

  TweenSystem* system_ = nullptr;
  TweenId id_ = 0;
};

}  // namespace bl
