#pragma once
// Tweens: moves, rotations, scales and values eased from where they are to a
// target over game time. Every tween belongs to an object: it ends quietly
// (no on-complete action) when that object is destroyed, and cancel(object)
// ends all of them. Tweens step once a frame after the delayed calls, in the
// order they were made; several tweens on one property all write it, the
// newest last. Tweens of inactive objects keep running.
//
// A tween made before the frame's tween step takes its first step in that
// same frame; one made from a tween callback takes it in the next frame.
// Callbacks may make and cancel tweens freely.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_value.h"

namespace bl {

class Engine;
class Object;

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Positions, to a target.
  Tween move(const Ref<Object>& target, Vec3 worldPosition, float seconds);
  Tween moveLocal(const Ref<Object>& target, Vec3 localPosition, float seconds);
  Tween moveX(const Ref<Object>& target, float worldX, float seconds);
  Tween moveY(const Ref<Object>& target, float worldY, float seconds);
  Tween moveZ(const Ref<Object>& target, float worldZ, float seconds);
  Tween moveLocalX(const Ref<Object>& target, float localX, float seconds);
  Tween moveLocalY(const Ref<Object>& target, float localY, float seconds);
  Tween moveLocalZ(const Ref<Object>& target, float localZ, float seconds);

  // Rotations to Euler angles (degrees). They slerp from the start rotation
  // to the target one, so they take the short way: 0 to 270 turns by -90.
  Tween rotate(const Ref<Object>& target, Vec3 worldEuler, float seconds);
  Tween rotateLocal(const Ref<Object>& target, Vec3 localEuler, float seconds);
  // To a local Euler z, keeping the Euler x and y the object has at the start.
  Tween rotateLocalZ(const Ref<Object>& target, float degrees, float seconds);
  // By `degrees` about an axis of the object's own space, any amount (270 is
  // three quarter turns). rotateAroundZ turns UI in the screen plane.
  Tween rotateAround(const Ref<Object>& target, Vec3 ownAxis, float degrees, float seconds);
  Tween rotateAroundZ(const Ref<Object>& target, float degrees, float seconds);

  Tween scale(const Ref<Object>& target, Vec3 localScale, float seconds);

  // A float from `from` to `to`, handed to setOnUpdate's action every step.
  Tween value(const Ref<Object>& target, float from, float to, float seconds);

  // Any property: `set` gets the eased value every step (float, Vec2, Vec3 or
  // Color; see tween_value.h). The getter form reads the start when the tween
  // starts. UI sizes, anchored positions and colours are built on these.
  template <class T>
  Tween custom(const Ref<Object>& target, float seconds, T from, T to,
               std::type_identity_t<std::function<void(T)>> set);
  template <class T>
  Tween custom(const Ref<Object>& target, float seconds, std::type_identity_t<std::function<T()>> getStart,
               T to, std::type_identity_t<std::function<void(T)>> set);

  // Runs `action` after `seconds` of game time unless the object's tweens are
  // cancelled or the object is destroyed first.
  Tween delayedCall(const Ref<Object>& target, float seconds, std::function<void()> action);

  // Ends tweens where they are, without their on-complete actions.
  void cancel(const Ref<Object>& target);
  void cancel(TweenId id);
  void cancelAll();
  bool isTweening(const Ref<Object>& target) const;
  // Tweens waiting or running.
  size_t activeCount() const;

  void onFrameUpdate(float deltaSeconds) override;

 private:
  friend class Tween;

  struct Custom {
    int floats;
    Vec4 from;
    bool hasFrom;
    std::function<Vec4()> readStart;
    std::function<void(const Vec4&)> apply;
  };

  Tween makeVector(const char* name, TweenKind kind, const Ref<Object>& target, Vec3 to, float seconds);
  Tween makeAxis(const char* name, TweenKind kind, int axis, const Ref<Object>& target, float to,
                 float seconds);
  Tween makeCustom(const Ref<Object>& target, float seconds, Vec4 to, Custom custom);
  // A new record, or nullptr (with a logged error) for bad input.
  TweenRecord* create(const char* name, TweenKind kind, const Ref<Object>& target, float seconds, Vec4 to,
                      int valueFloats, TweenId& id);
  TweenRecord* record(TweenId id);
  const TweenRecord* record(TweenId id) const;
  void reportBadSetting(const TweenRecord& r, const char* setting, float value) const;
  void reportProblem(const TweenRecord& r, const std::string& problem) const;

  void step(TweenRecord& r, double now);
  void begin(TweenRecord& r);
  // Writes the value at eased fraction u (the exact target at the end); returns what on-update gets.
  float apply(TweenRecord& r, float u, bool atEnd);
  void complete(TweenRecord& r);
  void sendCompletionMessage(TweenRecord& r);
  void end(TweenRecord& r);
  void sweep();

  Engine& engine_;
  std::deque<TweenRecord> records_;  // a deque: records stay put while callbacks add more
  std::vector<uint32_t> active_;     // record indices in creation order
  std::vector<uint32_t> free_;
  std::vector<uint32_t> freeing_;  // the sweep's list, kept for its capacity
  int walking_ = 0;                // > 0 while the frame step walks active_
  bool anyEnded_ = false;
};

template <class T>
Tween TweenSystem::custom(const Ref<Object>& target, float seconds, T from, T to,
                          std::type_identity_t<std::function<void(T)>> set) {
  std::function<void(const Vec4&)> apply;
  if (set) apply = [set = std::move(set)](const Vec4& v) { set(TweenValue<T>::unpack(v)); };
  return makeCustom(target, seconds, TweenValue<T>::pack(to),
                    Custom{TweenValue<T>::kFloats, TweenValue<T>::pack(from), true, {}, std::move(apply)});
}

template <class T>
Tween TweenSystem::custom(const Ref<Object>& target, float seconds,
                          std::type_identity_t<std::function<T()>> getStart, T to,
                          std::type_identity_t<std::function<void(T)>> set) {
  std::function<Vec4()> read;
  if (getStart) read = [get = std::move(getStart)] { return TweenValue<T>::pack(get()); };
  std::function<void(const Vec4&)> apply;
  if (set) apply = [set = std::move(set)](const Vec4& v) { set(TweenValue<T>::unpack(v)); };
  return makeCustom(target, seconds, TweenValue<T>::pack(to),
                    Custom{TweenValue<T>::kFloats, {}, false, std::move(read), std::move(apply)});
}

}  // namespace bl
