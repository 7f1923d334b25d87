/*
 * Stores local poses as the source of truth and derives world values through the parent chain.
 * Pose setters end in markDirty(), which invalidates the cached matrix, raises the version and
 * tells watchers throughout the subtree; localToWorld() rebuilds the matrix when next asked. World
 * setters convert into the parent's space and then use the local setters. Watchers form a linked
 * list threaded through the watchers themselves, so whichever side is destroyed first has to clear
 * the link.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

TransformWatcher::~TransformWatcher() {
  if (watched_) watched_->unwatch(*this);
}

// Watchers may outlive the transform. Clearing their back pointers keeps a later watcher
// destructor from calling unwatch() on a dead object; the next link is read before it is cleared.
Transform::~Transform() {
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->next_;
    w->watched_ = nullptr;
    w->next_ = nullptr;
    w = next;
  }
}

void Transform::watch(TransformWatcher& watcher) {
  if (watcher.watched_ == this) return;
  if (watcher.watched_) watcher.watched_->unwatch(watcher);
  watcher.watched_ = this;
  watcher.next_ = watchers_;
  watchers_ = &watcher;
}

void Transform::unwatch(TransformWatcher& watcher) {
  if (watcher.watched_ != this) return;
  // The loop walks the links rather than the nodes, so removing the head needs no special case.
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->next_) {
    if (*at == &watcher) {
      *at = watcher.next_;
      break;
    }
  }
  watcher.watched_ = nullptr;
  watcher.next_ = nullptr;
}

// There is no early return when already dirty: the version must still rise and watchers must still
// hear of every move. The next link is read after transformMoved() returns, so a callback must not
// change which transform its watcher follows, nor add or remove children here.
void Transform::markDirty() {
  worldDirty_ = true;
  ++version_;
  for (TransformWatcher* w = watchers_; w; w = w->next_) w->transformMoved();
  for (Transform* c : children_) c->markDirty();
}

uint64_t Transform::version() const { return version_; }

void Transform::setLocalPosition(Vec3 position) {
  localPosition_ = position;
  markDirty();
}

void Transform::setLocalRotation(Quat rotation) {
  localRotation_ = normalized(rotation);
  markDirty();
}

Vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

void Transform::setLocalScale(Vec3 scale) {
  localScale_ = scale;
  markDirty();
}

void Transform::setLocalPose(Vec3 position, Quat rotation) {
  localPosition_ = position;
  localRotation_ = normalized(rotation);
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
    // The parent call first refreshes any stale ancestors, so one request at a leaf brings the
    // chain above it up to date.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocal() const { return inverse(localToWorld()); }

Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorld().transformPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

// Composed from quaternions rather than taken from the matrix, so scale never distorts the result.
Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat rotation) {
  setLocalRotation(parent_ ? inverse(parent_->rotation()) * rotation : rotation);
}

Vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }

void Transform::setPose(Vec3 position, Quat rotation) {
  if (!parent_) return setLocalPose(position, rotation);
  setLocalPose(parent_->inverseTransformPoint(position), inverse(parent_->rotation()) * rotation);
}

// Multiplies axis by axis and ignores rotation: local 2 under a parent of 3 gives 6. With rotated
// parents of uneven scale this is only an approximation, since the true result can be a shear.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = scale(s, p->localScale_);
  return s;
}

void Transform::setForward(Vec3 direction) { setRotation(lookRotation(direction, Vec3::up())); }

Vec3 Transform::transformPoint(Vec3 local) const { return localToWorld().transformPoint3x4(local); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return worldToLocal().transformPoint3x4(world);
}
Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(Vec3 world) const { return inverse(rotation()) * world; }
Vec3 Transform::transformVector(Vec3 local) const { return localToWorld().transformVector(local); }
Vec3 Transform::inverseTransformVector(Vec3 world) const { return worldToLocal().transformVector(world); }

void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat q = fromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = angleAxis(degrees, axis);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

// Turns both the offset from the point and the orientation. For example, position (3,0,0) turned
// 180 degrees about the up axis through (1,0,0) lands at (-1,0,0).
void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angleAxis(degrees, axis);
  setPose(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 direction = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (sqrLength(direction) < 1e-12f) return;
  setRotation(lookRotation(direction, worldUp));
}

// Only unlinks the two sides; cached world values stay stale until the caller marks the transform
// dirty.
void Transform::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // isChildOf() also counts the transform itself, and a refused parent leaves everything
  // unchanged.
  if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
  // World values are read before the parent changes, because they are computed through the old
  // one.
  Vec3 worldPosition = position();
  Quat worldRotation = rotation();
  Vec3 worldScale = lossyScale();
  object_.changeParent(parent ? &parent->object() : nullptr);
  if (keepWorldPose) {
    Vec3 parentScale = parent ? parent->lossyScale() : Vec3::one();
    // World scale 6 under a parent of 3 becomes local 2. On an axis where the parent's scale is 0
    // no local value can restore it, so the world value is kept as the local one.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    setPose(worldPosition, worldRotation);
  }
  // Needed even when the local pose is kept, since the same local values now mean another world
  // pose.
  markDirty();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform. ".."
// steps to the parent and gives nullptr at a root. Among children of the same name the first is
// taken, with no return to try the others.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    if (part == "..") {
      next = current->parent_;
    } else {
      for (Transform* c : current->children_) {
        if (c->object().name() == part) {
          next = c;
          break;
        }
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::siblingIndex() const {
  if (!parent_) return object_.rootIndex();
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Clamping
  // lets the old child count, 3 here, mean the end.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  object_.engine().structureChanged();
}

// Starts at this transform, so it is true for the transform itself as well as for any ancestor.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

}  // namespace bl
