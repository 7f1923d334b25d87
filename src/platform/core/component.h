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

// The hooks that run over and over, one bit each: the engine keeps a list of
// the components whose type implements each per-step hook (the first three), so
// that a step visits only those, and events go only to components that take them.
enum CallMoment : uint16_t {
  kEveryPhysicsStep = 1 << 0,
  kEveryFrame = 1 << 1,
  kAfterEveryFrame = 1 << 2,
  kTriggerEnter = 1 << 3,
  kTriggerStay = 1 << 4,
  kTriggerExit = 1 << 5,
  kCollisionEnter = 1 << 6,
  kCollisionStay = 1 << 7,
  kCollisionExit = 1 << 8,
};
constexpr uint16_t kAllCallMoments = (1 << 9) - 1;
constexpr int kCallMomentCount = 3;  // the per-step hooks, which have lists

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
  // The CallMoment bits of the hooks this component's type implements.
  uint16_t callMoments() const { return callMoments_; }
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
  uint16_t callMoments_ = kAllCallMoments;            // which repeated hooks the type implements
  int momentSlots_[kCallMomentCount] = {-1, -1, -1};  // index in the engine's list of each moment
};

namespace detail {
// True when T or a base between it and Component overrides the hook that `named` names (its
// member pointer then has that class's type), or when the hook cannot be named from here (made
// private in a subclass).
template <class T, class Hook, class Named>
constexpr bool overrides(Named named) {
  if constexpr (requires { named.template operator()<T>(); }) {
    return !std::is_same_v<decltype(named.template operator()<T>()), Hook>;
  } else {
    return true;
  }
}
}  // namespace detail

// Which repeated hooks T implements.
template <class T>
constexpr uint16_t callMomentsOf() {
  static_assert(std::is_base_of_v<Component, T>);
  using Step = void (Component::*)();
  using Trigger = void (Component::*)(Collider&);
  using Touch = void (Component::*)(const Collision&);
  uint16_t moments = 0;
  auto add = [&moments](bool implemented, CallMoment moment) {
    if (implemented) moments |= moment;
  };
  add(detail::overrides<T, Step>([]<class U>() -> decltype(&U::everyPhysicsStep) { return nullptr; }),
      kEveryPhysicsStep);
  add(detail::overrides<T, Step>([]<class U>() -> decltype(&U::everyFrame) { return nullptr; }), kEveryFrame);
  add(detail::overrides<T, Step>([]<class U>() -> decltype(&U::afterEveryFrame) { return nullptr; }),
      kAfterEveryFrame);
  add(detail::overrides<T, Trigger>([]<class U>() -> decltype(&U::onTriggerEnter) { return nullptr; }),
      kTriggerEnter);
  add(detail::overrides<T, Trigger>([]<class U>() -> decltype(&U::onTriggerStay) { return nullptr; }),
      kTriggerStay);
  add(detail::overrides<T, Trigger>([]<class U>() -> decltype(&U::onTriggerExit) { return nullptr; }),
      kTriggerExit);
  add(detail::overrides<T, Touch>([]<class U>() -> decltype(&U::onCollisionEnter) { return nullptr; }),
      kCollisionEnter);
  add(detail::overrides<T, Touch>([]<class U>() -> decltype(&U::onCollisionStay) { return nullptr; }),
      kCollisionStay);
  add(detail::overrides<T, Touch>([]<class U>() -> decltype(&U::onCollisionExit) { return nullptr; }),
      kCollisionExit);
  return moments;
}

}  // namespace bl
