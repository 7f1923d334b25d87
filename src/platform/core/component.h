#pragma once
// Behaviour attached to an object. The engine calls the hooks below at fixed
// moments of the frame; see engine.h for their order.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace bl {

class Collider;
struct Collision;
class Engine;
class Object;
class Transform;
struct TypeInfo;

using SequenceId = uint64_t;

// The per-step hooks, one bit each: the engine keeps a list of the components
// whose type implements each, so that a step visits only those.
enum CallMoment : uint8_t {
  kEveryPhysicsStep = 1 << 0,
  kEveryFrame = 1 << 1,
  kAfterEveryFrame = 1 << 2,
};
constexpr uint8_t kAllCallMoments = kEveryPhysicsStep | kEveryFrame | kAfterEveryFrame;
constexpr int kCallMomentCount = 3;

class Component : public Tracked {
 public:
  ~Component() override;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  const TypeInfo* typeInfo() const { return typeInfo_; }
  std::string typeName() const;

  // Timed sequences: run at once up to the first wait; they end when the
  // object is deactivated or destroyed, or when stopped.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();

  // Delayed calls of a registered message method without argument, in game time.
  // They fire on inactive objects too.
  void invoke(std::string_view method, float delaySeconds);
  void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view method);
  void cancelInvoke();
  bool isInvoking(std::string_view method) const;

  // Hooks (named after the moments of the frame they run in).
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void everyFrame() {}
  virtual void afterEveryFrame() {}
  virtual void everyPhysicsStep() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;

  Object* object_ = nullptr;
  const TypeInfo* typeInfo_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable ran and onDisable has not
  bool destroying_ = false;
  bool startQueued_ = false;
  uint8_t callMoments_ = kAllCallMoments;             // which per-step hooks the type implements
  int momentSlots_[kCallMomentCount] = {-1, -1, -1};  // index in the engine's list of each moment
};

// Which per-step hooks T implements: a hook that T or a base between it and Component
// overrides has T's or that base's type. One that cannot be named from here (made
// private in a subclass) counts as implemented.
template <class T>
constexpr uint8_t callMomentsOf() {
  static_assert(std::is_base_of_v<Component, T>);
  using Hook = void (Component::*)();
  uint8_t moments = 0;
  if constexpr (requires { &T::everyPhysicsStep; }) {
    if constexpr (!std::is_same_v<decltype(&T::everyPhysicsStep), Hook>) moments |= kEveryPhysicsStep;
  } else {
    moments |= kEveryPhysicsStep;
  }
  if constexpr (requires { &T::everyFrame; }) {
    if constexpr (!std::is_same_v<decltype(&T::everyFrame), Hook>) moments |= kEveryFrame;
  } else {
    moments |= kEveryFrame;
  }
  if constexpr (requires { &T::afterEveryFrame; }) {
    if constexpr (!std::is_same_v<decltype(&T::afterEveryFrame), Hook>) moments |= kAfterEveryFrame;
  } else {
    moments |= kAfterEveryFrame;
  }
  return moments;
}

}  // namespace bl
