/*
 * Looks up the handle's record afresh on each call and writes the settings straight into it, so no
 * handle keeps a record pointer that could outlive its slot. Settings that shape the start go
 * through waiting(), the rest through live(); both give null for a default handle, a refused call
 * or an ended tween, and the setting is then skipped. A rejected value is logged and leaves the
 * former one in place.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace bl {

TweenRecord* Tween::live() const {
  return system_ ? system_->record(id_) : nullptr;
}

TweenRecord* Tween::waiting() const {
  TweenRecord* r = live();
  return r && r->phase == TweenRecord::Phase::Waiting ? r : nullptr;
}

bool Tween::isActive() const {
  return live() != nullptr;
}

void Tween::cancel() const {
  if (system_) system_->cancel(id_);
}

Tween Tween::setEase(Ease ease) {
  // Also works mid-run: the next step puts the same elapsed time through the new curve, so the
  // value may jump.
  if (TweenRecord* r = live()) r->ease = ease;
  return *this;
}

Tween Tween::setDelay(float seconds) {
  if (TweenRecord* r = waiting()) {
    if (seconds >= 0 && std::isfinite(seconds))
      r->delay = seconds;
    else
      system_->reportBadSetting(*r, "delay (s)", seconds);
  }
  return *this;
}

Tween Tween::setSpeed(float unitsPerSecond) {
  if (TweenRecord* r = waiting()) {
    if (r->kind == TweenKind::Call) {
      system_->reportBadSetting(*r, "speed (a delayed call has no distance)", unitsPerSecond);
    } else if (unitsPerSecond > 0 && std::isfinite(unitsPerSecond)) {
      // The duration given at creation is dropped at the start: 300 units at 600 per second take
      // 0.5 s.
      r->bySpeed = true;
      r->speed = unitsPerSecond;
    } else {
      system_->reportBadSetting(*r, "speed (units/s)", unitsPerSecond);
    }
  }
  return *this;
}

Tween Tween::setFrom(float value) {
  if (TweenRecord* r = waiting()) {
    // valueFloats is 0 for rotateAround and delayed calls, so both overloads refuse those.
    if (r->valueFloats != 1) {
      system_->reportBadSetting(*r, "a single-float start", value);
    } else if (!std::isfinite(value)) {
      system_->reportBadSetting(*r, "start", value);
    } else {
      r->from = {value, 0, 0, 0};
      r->hasFrom = true;
    }
  }
  return *this;
}

Tween Tween::setFrom(Vec3 value) {
  if (TweenRecord* r = waiting()) {
    if (r->valueFloats != 3) {
      system_->reportBadSetting(*r, "a vector start, x =", value.x);
    } else if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
      system_->reportBadSetting(*r, "start, x =", value.x);
    } else {
      r->from = {value.x, value.y, value.z, 0};
      r->hasFrom = true;
    }
  }
  return *this;
}

Tween Tween::setOnComplete(std::function<void()> action) {
  if (TweenRecord* r = live()) {
    r->onComplete = std::move(action);
    r->message.clear();
    r->messageReceiver = nullptr;
  }
  return *this;
}

Tween Tween::setOnComplete(std::string method, MessageArg arg) {
  if (TweenRecord* r = live()) return setOnCompleteTarget(r->target, std::move(method), std::move(arg));
  return *this;
}

Tween Tween::setOnCompleteTarget(Ref<Object> receiver, std::string method, MessageArg arg) {
  TweenRecord* r = live();
  if (!r) return *this;
  if (method.empty()) {
    system_->reportProblem(*r, "the on-complete method name is empty; ignored");
  } else if (!receiver) {
    system_->reportProblem(*r, "the receiver of on-complete '" + method + "' is null or destroyed; ignored");
  } else {
    // A refused request has not reached this point, so it leaves the earlier action in place.
    // complete() tries the callback first, so that must be cleared for the message to be sent.
    r->onComplete = nullptr;
    r->messageReceiver = std::move(receiver);
    r->message = std::move(method);
    r->messageArg = std::move(arg);
  }
  return *this;
}

Tween Tween::setOnUpdate(std::function<void(float)> action) {
  if (TweenRecord* r = live()) r->onUpdate = std::move(action);
  return *this;
}

}  // namespace bl
