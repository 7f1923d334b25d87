#pragma once
// Position, rotation and scale of an object, relative to its parent, and the
// object's place in the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

class Object;
class Transform;

enum class Space { World, Self };

// Told each time a watched transform's world pose may have changed, so that a
// system keeps a list of what moved instead of comparing every transform.
class TransformWatcher {
 public:
  // Runs inside the move: note it, do the work later.
  virtual void transformMoved() = 0;
  Transform* watched() const { return watched_; }

 protected:
  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  ~TransformWatcher();

 private:
  friend class Transform;
  Transform* watched_ = nullptr;
  TransformWatcher* next_ = nullptr;
};

class Transform {
 public:
  explicit Transform(Object& owner) : object_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& object() const { return object_; }

  // Local pose.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 position);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat rotation);
  Vec3 localEulerAngles() const;  // degrees, 0..360
  void setLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 scale);
  void setLocalPose(Vec3 position, Quat rotation);

  // World pose.
  Vec3 position() const;
  void setPosition(Vec3 position);
  Quat rotation() const;
  void setRotation(Quat rotation);
  Vec3 eulerAngles() const;  // degrees, 0..360
  void setEulerAngles(Vec3 degrees);
  void setPose(Vec3 position, Quat rotation);
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void setForward(Vec3 direction);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;  // rotation only
  Vec3 inverseTransformDirection(Vec3 world) const;
  Vec3 transformVector(Vec3 local) const;  // rotation and scale
  Vec3 inverseTransformVector(Vec3 world) const;

  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, like moving an object in an editor.
  void setParent(Transform* parent, bool keepWorldPose = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path "a/b/c"; finds inactive objects too.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(parent_ ? parent_->childCount() : 0); }
  bool isChildOf(const Transform& ancestor) const;

  // Bumped whenever this transform's world pose may have changed (own or an ancestor's).
  uint64_t version() const;
  // A watcher watches one transform at a time; watching another stops the first.
  void watch(TransformWatcher& watcher);
  void unwatch(TransformWatcher& watcher);

 private:
  friend class Object;
  friend class Engine;
  void markDirty();
  void detachFromParent();

  Object& object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  mutable Mat4 world_;
  mutable bool worldDirty_ = true;
  uint64_t version_ = 1;
  TransformWatcher* watchers_ = nullptr;
};

}  // namespace bl
