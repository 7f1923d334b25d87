#pragma once
// Behaviour attached to an object. The engine calls the hooks below at fixed
// moments of the frame; see engine.h for their order.
#include <string>
#include <string_view>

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
  int slot_ = -1;  // index in the engine's component list
};

}  // namespace bl
