/*
 * Keeps tween records in reusable slots and steps them once a frame against the game clock. The
 * public makers fill a record through create(), which queues its index in active_; step() then
 * takes it from Waiting through begin() to Running, writes the values with apply() and finishes in
 * complete(). Ending a tween only marks its record; sweep() empties the slot after the walk, so
 * callbacks can cancel or add tweens without disturbing the loop. An id joins slot and generation,
 * which lets record() refuse handles to a slot that has since been reused.
 */
#include "platform/tween/tween_system.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace bl {

namespace {

using Phase = TweenRecord::Phase;

bool isFinite(const Vec4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// w is 0 at both ends of a vector tween, so distance() in begin() measures x, y and z alone.
Vec4 pack(Vec3 v) {
  return {v.x, v.y, v.z, 0};
}
Vec3 unpack(const Vec4& v) {
  return {v.x, v.y, v.z};
}

// Written so that u = 0 gives a and u = 1 gives b exactly.
Vec4 mix(const Vec4& a, const Vec4& b, float u) {
  // Back and elastic eases may take u past 1, and nothing clamps it here: a = 0, b = 10 and u =
  // 1.1 give 11.
  const float k = 1.0f - u;
  return {a.x * k + b.x * u, a.y * k + b.y * u, a.z * k + b.z * u, a.w * k + b.w * u};
}

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string where(const char* name, const Object* object) {
  return std::string("tween ") + name + " on '" + (object ? object->path() : std::string("(destroyed)")) +
         "'";
}

bool hasMessageMethod(const Object& object, const std::string& method) {
  for (const auto& component : object.components()) {
    if (component->typeInfo() && component->typeInfo()->message(method)) return true;
  }
  return false;
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}
TweenSystem::~TweenSystem() = default;

// ---------------------------------------------------------------- making tweens

Tween TweenSystem::move(const Ref<Object>& target, Vec3 worldPosition, float seconds) {
  return makeVector("move", TweenKind::Move, target, worldPosition, seconds);
}
Tween TweenSystem::moveLocal(const Ref<Object>& target, Vec3 localPosition, float seconds) {
  return makeVector("moveLocal", TweenKind::MoveLocal, target, localPosition, seconds);
}
Tween TweenSystem::moveX(const Ref<Object>& target, float worldX, float seconds) {
  return makeAxis("moveX", TweenKind::MoveAxis, 0, target, worldX, seconds);
}
Tween TweenSystem::moveY(const Ref<Object>& target, float worldY, float seconds) {
  return makeAxis("moveY", TweenKind::MoveAxis, 1, target, worldY, seconds);
}
Tween TweenSystem::moveZ(const Ref<Object>& target, float worldZ, float seconds) {
  return makeAxis("moveZ", TweenKind::MoveAxis, 2, target, worldZ, seconds);
}
Tween TweenSystem::moveLocalX(const Ref<Object>& target, float localX, float seconds) {
  return makeAxis("moveLocalX", TweenKind::MoveLocalAxis, 0, target, localX, seconds);
}
Tween TweenSystem::moveLocalY(const Ref<Object>& target, float localY, float seconds) {
  return makeAxis("moveLocalY", TweenKind::MoveLocalAxis, 1, target, localY, seconds);
}
Tween TweenSystem::moveLocalZ(const Ref<Object>& target, float localZ, float seconds) {
  return makeAxis("moveLocalZ", TweenKind::MoveLocalAxis, 2, target, localZ, seconds);
}
Tween TweenSystem::rotate(const Ref<Object>& target, Vec3 worldEuler, float seconds) {
  return makeVector("rotate", TweenKind::Rotate, target, worldEuler, seconds);
}
Tween TweenSystem::rotateLocal(const Ref<Object>& target, Vec3 localEuler, float seconds) {
  return makeVector("rotateLocal", TweenKind::RotateLocal, target, localEuler, seconds);
}
Tween TweenSystem::rotateLocalZ(const Ref<Object>& target, float degrees, float seconds) {
  return makeAxis("rotateLocalZ", TweenKind::RotateLocalZ, 2, target, degrees, seconds);
}
Tween TweenSystem::scale(const Ref<Object>& target, Vec3 localScale, float seconds) {
  return makeVector("scale", TweenKind::Scale, target, localScale, seconds);
}

Tween TweenSystem::rotateAround(const Ref<Object>& target, Vec3 ownAxis, float degrees, float seconds) {
  TweenId id = 0;
  const Vec3 axis = normalized(ownAxis);
  // With a null target this test is passed by, so that create() reports the missing object
  // instead. A zero axis has no direction to turn about.
  if (target && !(isFinite(pack(axis)) && axis != Vec3{})) {
    engine_.log().error(where("rotateAround", target.get()) +
                        ": the axis is zero or not finite; no tween made");
    return {};
  }
  TweenRecord* r =
      create("rotateAround", TweenKind::RotateAround, target, seconds, {degrees, 0, 0, 0}, 0, id);
  if (r) r->turnAxis = axis;
  return {this, id};
}
Tween TweenSystem::rotateAroundZ(const Ref<Object>& target, float degrees, float seconds) {
  TweenId id = 0;
  TweenRecord* r =
      create("rotateAroundZ", TweenKind::RotateAround, target, seconds, {degrees, 0, 0, 0}, 0, id);
  if (r) r->turnAxis = Vec3::forward();
  return {this, id};
}

Tween TweenSystem::value(const Ref<Object>& target, float from, float to, float seconds) {
  if (target && !std::isfinite(from)) {
    engine_.log().error(where("value", target.get()) + ": the start value is not finite; no tween made");
    return {};
  }
  TweenId id = 0;
  if (TweenRecord* r = create("value", TweenKind::Value, target, seconds, {to, 0, 0, 0}, 1, id)) {
    r->from = {from, 0, 0, 0};
    r->hasFrom = true;
  }
  return {this, id};
}

Tween TweenSystem::delayedCall(const Ref<Object>& target, float seconds, std::function<void()> action) {
  TweenId id = 0;
  TweenRecord* r = create("delayedCall", TweenKind::Call, target, seconds, {}, 0, id);
  if (r) r->onComplete = std::move(action);
  return {this, id};
}

Tween TweenSystem::makeVector(const char* name, TweenKind kind, const Ref<Object>& target, Vec3 to,
                              float seconds) {
  TweenId id = 0;
  // On refusal id stays 0, and a handle with id 0 does nothing, so the result needs no check.
  create(name, kind, target, seconds, pack(to), 3, id);
  return {this, id};
}

Tween TweenSystem::makeAxis(const char* name, TweenKind kind, int axis, const Ref<Object>& target, float to,
                            float seconds) {
  TweenId id = 0;
  // The number sits in to.x whichever axis is meant: moveY to 5 stores {5, 0, 0, 0} with axis 1.
  if (TweenRecord* r = create(name, kind, target, seconds, {to, 0, 0, 0}, 1, id)) {
    r->axis = static_cast<uint8_t>(axis);
  }
  return {this, id};
}

Tween TweenSystem::makeCustom(const Ref<Object>& target, float seconds, Vec4 to, Custom custom) {
  const char* problem = nullptr;
  // begin() and apply() call these two functions without testing them, so an empty one that would
  // be needed must be refused here.
  if (!custom.apply)
    problem = "no setter was given";
  else if (!custom.hasFrom && !custom.readStart)
    problem = "no start getter was given";
  else if (custom.hasFrom && !isFinite(custom.from))
    problem = "the start value is not finite";
  if (problem && target) {
    engine_.log().error(where("custom", target.get()) + ": " + problem + "; no tween made");
    return {};
  }
  TweenId id = 0;
  if (TweenRecord* r = create("custom", TweenKind::Custom, target, seconds, to, custom.floats, id)) {
    r->from = custom.from;
    r->hasFrom = custom.hasFrom;
    r->readStart = std::move(custom.readStart);
    r->apply = std::move(custom.apply);
  }
  return {this, id};
}

TweenRecord* TweenSystem::create(const char* name, TweenKind kind, const Ref<Object>& target, float seconds,
                                 Vec4 to, int valueFloats, TweenId& id) {
  id = 0;
  Object* object = target.get();
  if (!object) {
    engine_.log().error(std::string("tween ") + name +
                        ": the target object is null or destroyed; no tween made");
    return nullptr;
  }
  if (!isFinite(to)) {
    engine_.log().error(where(name, object) + ": the target value is not finite; no tween made");
    return nullptr;
  }
  // The negated comparison catches NaN as well as negatives. Unlike a bad target value, a bad
  // duration still makes a tween: with 0 it reaches its target on the first step after any delay,
  // and its on-complete action runs.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    engine_.log().error(where(name, object) + ": duration " + number(seconds) + " s is not valid; using 0");
    seconds = 0;
  }

  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  // A reused slot was reset by sweep(), so the fields not set here hold their defaults; only the
  // generation carries over.
  TweenRecord& r = records_[index];
  r.target = target;
  r.name = name;
  r.kind = kind;
  r.phase = Phase::Waiting;
  r.valueFloats = static_cast<uint8_t>(valueFloats);
  r.createdAt = engine_.time().timePrecise();
  r.duration = seconds;
  r.to = to;
  active_.push_back(index);
  // The index is stored plus one so that no id is 0: slot 0 at generation 1 gives 0x100000001.
  id = (static_cast<TweenId>(r.generation) << 32) | (index + 1);
  return &r;
}

// ---------------------------------------------------------------- finding and cancelling

TweenRecord* TweenSystem::record(TweenId id) {
  return const_cast<TweenRecord*>(std::as_const(*this).record(id));
}

const TweenRecord* TweenSystem::record(TweenId id) const {
  const uint64_t slot = id & 0xffffffffu;
  if (slot == 0 || slot > records_.size()) return nullptr;
  const TweenRecord& r = records_[slot - 1];
  // An unequal generation means the slot was emptied after this handle was made. The phase test
  // below also shuts out a tween that has ended but still awaits the sweep.
  if (r.generation != (id >> 32)) return nullptr;
  return r.phase == Phase::Waiting || r.phase == Phase::Running ? &r : nullptr;
}

void TweenSystem::cancel(const Ref<Object>& target) {
  const Object* object = target.get();
  if (!object) return;  // tweens of a destroyed object end by themselves
  for (uint32_t index : active_) {
    // end() only sets flags, so active_ stays untouched and this may run from a callback in the
    // middle of the walk; step() then skips a tween cancelled before its turn.
    TweenRecord& r = records_[index];
    if ((r.phase == Phase::Waiting || r.phase == Phase::Running) && r.target.get() == object) end(r);
  }
}

void TweenSystem::cancel(TweenId id) {
  if (TweenRecord* r = record(id)) end(*r);
}

void TweenSystem::cancelAll() {
  for (uint32_t index : active_) {
    TweenRecord& r = records_[index];
    if (r.phase == Phase::Waiting || r.phase == Phase::Running) end(r);
  }
}

bool TweenSystem::isTweening(const Ref<Object>& target) const {
  const Object* object = target.get();
  if (!object) return false;
  for (uint32_t index : active_) {
    const TweenRecord& r = records_[index];
    if ((r.phase == Phase::Waiting || r.phase == Phase::Running) && r.target.get() == object) return true;
  }
  return false;
}

size_t TweenSystem::activeCount() const {
  size_t count = 0;
  for (uint32_t index : active_) {
    const Phase phase = records_[index].phase;
    if (phase == Phase::Waiting || phase == Phase::Running) ++count;
  }
  return count;
}

void TweenSystem::end(TweenRecord& r) {
  r.phase = Phase::Ended;
  anyEnded_ = true;
}

void TweenSystem::reportBadSetting(const TweenRecord& r, const char* setting, float value) const {
  reportProblem(r, std::string(setting) + " " + number(value) + " is not valid; ignored");
}

void TweenSystem::reportProblem(const TweenRecord& r, const std::string& problem) const {
  engine_.log().error(where(r.name, r.target.get()) + ": " + problem);
}

// ---------------------------------------------------------------- stepping

void TweenSystem::onFrameUpdate(float) {
  const double now = engine_.time().timePrecise();
  ++walking_;
  // Tweens made by callbacks from here on wait for the next frame.
  const size_t count = active_.size();
  // active_ is indexed anew each time because a tween made in a callback may move its storage. The
  // record reference holds, since the deque only grows at its end.
  for (size_t k = 0; k < count; ++k) step(records_[active_[k]], now);
  --walking_;
  // Sweeping during a walk would shift the indices and reset a record still in use, so it waits
  // for the outermost call. Tweens cancelled between frames are cleared here too.
  if (walking_ == 0 && anyEnded_) sweep();
}

void TweenSystem::step(TweenRecord& r, double now) {
  if (r.phase != Phase::Waiting && r.phase != Phase::Running) return;
  if (!r.target) return end(r);  // destroyed: ends quietly
  // Measured from the clock rather than summed per frame, so a late frame loses no time: made at
  // 10 s with a delay of 0.5, a tween first found due at 10.6 starts 0.1 s in.
  const double sinceStart = now - r.createdAt - r.delay;
  if (r.phase == Phase::Waiting) {
    if (sinceStart < -Time::kDueSlack) return;
    begin(r);
  }
  // Every user callback below may cancel this tween or destroy its object.
  auto stillRunning = [this, &r] {
    if (r.phase != Phase::Running) return false;
    if (!r.target) end(r);
    return r.phase == Phase::Running;
  };
  if (!stillRunning()) return;

  // Due as delayed calls are: a 0.1f duration is a hair over 0.1 s.
  const bool atEnd = !(r.duration > 0) || sinceStart >= r.duration - Time::kDueSlack;
  // atEnd keeps a zero duration out of this division. With 0.25 s gone of 0.5 s, the ease gets
  // 0.5.
  const float u = atEnd ? 1.0f : ease(r.ease, static_cast<float>(sinceStart / r.duration));
  const float shown = apply(r, u, atEnd);
  if (!stillRunning()) return;
  if (r.onUpdate) {
    // Held outside the record while it runs, so that it may replace itself.
    std::function<void(float)> update;
    update.swap(r.onUpdate);
    update(shown);
    // Put back unless the action set a new one meanwhile.
    if (!r.onUpdate) r.onUpdate.swap(update);
    if (!stillRunning()) return;
  }
  if (atEnd) complete(r);
}

void TweenSystem::begin(TweenRecord& r) {
  // Set before the start getter runs: a cancel inside it moves the phase to Ended, and setting
  // Running afterwards would undo that.
  r.phase = Phase::Running;
  Transform& tf = r.target->transform();
  switch (r.kind) {
    case TweenKind::Move:
      if (!r.hasFrom) r.from = pack(tf.position());
      break;
    case TweenKind::MoveLocal:
      if (!r.hasFrom) r.from = pack(tf.localPosition());
      break;
    case TweenKind::MoveAxis:
      if (!r.hasFrom) r.from = {tf.position()[r.axis], 0, 0, 0};
      break;
    case TweenKind::MoveLocalAxis:
      if (!r.hasFrom) r.from = {tf.localPosition()[r.axis], 0, 0, 0};
      break;
    case TweenKind::Scale:
      if (!r.hasFrom) r.from = pack(tf.localScale());
      break;
    case TweenKind::Rotate:
      r.fromRotation = r.hasFrom ? fromEuler(unpack(r.from)) : tf.rotation();
      r.toRotation = fromEuler(unpack(r.to));
      break;
    case TweenKind::RotateLocal:
      r.fromRotation = r.hasFrom ? fromEuler(unpack(r.from)) : tf.localRotation();
      r.toRotation = fromEuler(unpack(r.to));
      break;
    case TweenKind::RotateLocalZ: {
      const Vec3 e = tf.localEulerAngles();
      r.fromRotation = r.hasFrom ? fromEuler(Vec3{e.x, e.y, r.from.x}) : tf.localRotation();
      r.toRotation = fromEuler(Vec3{e.x, e.y, r.to.x});
      break;
    }
    case TweenKind::RotateAround:
      // toRotation stays unused for this kind. apply() builds the turn from the angle, since a
      // slerp to a 270 degree end would turn back by 90 instead.
      r.fromRotation = tf.localRotation();
      break;
    case TweenKind::Custom:
      if (!r.hasFrom) {
        const Vec4 start = r.readStart();
        if (!isFinite(start)) {
          engine_.log().error(where(r.name, r.target.get()) +
                              ": the start getter gave a value that is not finite; tween ended");
          return end(r);
        }
        r.from = start;
      }
      break;
    case TweenKind::Value:
    case TweenKind::Call:
      break;
  }
  if (!r.bySpeed || r.phase != Phase::Running) return;
  float way = 0;  // units, or degrees for rotations
  switch (r.kind) {
    case TweenKind::Rotate:
    case TweenKind::RotateLocal:
    case TweenKind::RotateLocalZ:
      way = angle(r.fromRotation, r.toRotation);
      break;
    case TweenKind::RotateAround:
      // Taken from the requested angle, since two end rotations cannot tell 270 from -90: 270 at
      // 90 per second takes 3 s, against 1 s for a rotate from 0 to 270.
      way = std::fabs(r.to.x);
      break;
    default:
      way = distance(r.from, r.to);
      break;
  }
  // A start already at the target gives 0, which step() treats as finished at once. setSpeed()
  // admits only speeds above 0, so this does not divide by zero.
  r.duration = way / r.speed;
}

float TweenSystem::apply(TweenRecord& r, float u, bool atEnd) {
  Transform& tf = r.target->transform();
  const Vec4 v = atEnd ? r.to : mix(r.from, r.to, u);
  auto rotation = [&] { return atEnd ? r.toRotation : slerpUnclamped(r.fromRotation, r.toRotation, u); };
  switch (r.kind) {
    case TweenKind::Move:
      tf.setPosition(unpack(v));
      break;
    case TweenKind::MoveLocal:
      tf.setLocalPosition(unpack(v));
      break;
    case TweenKind::MoveAxis: {
      // The other two axes are read again each step, so a moveX and a moveY can run together: x =
      // 5 on (1, 2, 3) writes (5, 2, 3).
      Vec3 p = tf.position();
      p[r.axis] = v.x;
      tf.setPosition(p);
      break;
    }
    case TweenKind::MoveLocalAxis: {
      Vec3 p = tf.localPosition();
      p[r.axis] = v.x;
      tf.setLocalPosition(p);
      break;
    }
    case TweenKind::Scale:
      tf.setLocalScale(unpack(v));
      break;
    case TweenKind::Rotate:
      tf.setRotation(rotation());
      break;
    case TweenKind::RotateLocal:
    case TweenKind::RotateLocalZ:
      tf.setLocalRotation(rotation());
      break;
    case TweenKind::RotateAround:
      // Multiplied on the right of the start rotation, which puts the axis in the object's own
      // space. For 270 degrees, u = 0.5 is a turn of 135 from the start.
      tf.setLocalRotation(r.fromRotation * angleAxis(r.to.x * u, r.turnAxis));
      break;
    case TweenKind::Value:
      return v.x;
    case TweenKind::Custom:
      r.apply(v);
      break;
    case TweenKind::Call:
      break;
  }
  return u;
}

void TweenSystem::complete(TweenRecord& r) {
  // Ended first, so inside the action isActive() is false and the handle's setters do nothing. The
  // slot is not reused before the sweep.
  end(r);
  if (r.onComplete) {
    std::function<void()> action;
    action.swap(r.onComplete);
    action();
  } else if (!r.message.empty()) {
    sendCompletionMessage(r);
  }
}

void TweenSystem::sendCompletionMessage(TweenRecord& r) {
  Object* receiver = r.messageReceiver.get();
  if (!receiver) {
    engine_.log().warning(where(r.name, r.target.get()) + ": the receiver of on-complete '" + r.message +
                          "' was destroyed; not sent");
    return;
  }
  // Checked only when the message is due, so a wrong method name is logged at completion, not when
  // it is set.
  if (!hasMessageMethod(*receiver, r.message)) {
    engine_.log().error(where(r.name, r.target.get()) + ": on-complete '" + r.message +
                        "' is not a message method of any component of '" + receiver->path() + "'");
    return;
  }
  // Like every message, it does not reach an inactive object.
  receiver->sendMessage(r.message, r.messageArg);
}

void TweenSystem::sweep() {
  // Cleared first, so that a tween cancelled by a dying capture below sets it again for the next
  // sweep.
  anyEnded_ = false;
  freeing_.clear();
  size_t kept = 0;
  // Closes the gaps in place and keeps creation order, on which the newest-writes-last rule rests:
  // 3, 5, 7 with 5 ended becomes 3, 7.
  for (uint32_t index : active_) {
    if (records_[index].phase == Phase::Ended)
      freeing_.push_back(index);
    else
      active_[kept++] = index;
  }
  active_.resize(kept);
  // Cleared only now that the lists are whole again: the captures of the
  // callbacks dying here may make tweens as they go.
  for (uint32_t index : freeing_) {
    TweenRecord& r = records_[index];
    // Saved before the reset, which would put it back to 1 and could let old handles match again.
    const uint32_t nextGeneration = r.generation + 1;
    r = TweenRecord{};
    r.generation = nextGeneration;
  }
  // The slots are offered for reuse only after all are reset; otherwise a tween made by a dying
  // capture could take one that the loop then wipes.
  free_.insert(free_.end(), freeing_.begin(), freeing_.end());
}

}  // namespace bl
