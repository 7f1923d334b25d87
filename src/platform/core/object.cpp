/*
 * Keeps an object's place in the scene tree, its active state and its components. An object is
 * live when its own flag and its parent's state are both on; for a root, the engine's answer about
 * its root list stands in for the parent. setActive and changeParent both end in refreshActive,
 * which carries a change down the tree and tells the engine which components became or stopped
 * being live. Messages reach only active objects.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace bl {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object* Object::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

std::string Object::path() const {
  std::string out = name_;
  for (const Object* p = parent(); p; p = p->parent()) out = p->name_ + "/" + out;
  return out;
}

void Object::setActive(bool active) {
  activeSelf_ = active;
  Object* p = parent();
  bool parentActive = p ? p->activeInHierarchy_ : engine_.isLiveRootList(rootList_);
  refreshActive(parentActive);
}

void Object::refreshActive(bool parentActive) {
  bool nowActive = parentActive && activeSelf_;
  // No change here means none below, since children depend only on this result and their own flag,
  // so the whole subtree is skipped. A child switched off by itself stays off and stops here when
  // its parent toggles.
  if (nowActive == activeInHierarchy_) return;
  activeInHierarchy_ = nowActive;
  engine_.structureChanged();
  if (!nowActive) engine_.scheduler().stopOnObject(*this);
  // Hooks may add components or children; walk by index and over a copy of the children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (nowActive) {
      engine_.componentBecameLive(*c);
    } else {
      engine_.componentStoppedLive(*c);
    }
    // The flag was set before the hooks ran, so a hook that switches the object has already run a
    // full nested refresh. Going on would announce the outdated state to the remaining components
    // and children.
    if (activeInHierarchy_ != nowActive) return;  // a hook switched the object again
  }
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) {
    // A hook may have moved a child elsewhere since the copy was taken; its new parent decides its
    // state then.
    if (child->parent() == &transform_) child->object().refreshActive(activeInHierarchy_);
  }
}

// `newParent` is null to make a root, and must otherwise lie outside this object's own subtree, or
// walks up the parents such as path() would never end.
void Object::changeParent(Object* newParent) {
  engine_.structureChanged();
  Object* old = parent();
  if (old) {
    transform_.detachFromParent();
  } else {
    engine_.removeRoot(this);
  }
  if (newParent) {
    transform_.parent_ = &newParent->transform_;
    newParent->transform_.children_.push_back(&transform_);
  } else {
    engine_.addRoot(this);
  }
  // The moved tree belongs where its new parent does; a new root stays where it was.
  bool persistent = newParent ? newParent->persistent_ : persistent_;
  visit(true, [persistent](const Object& o) {
    const_cast<Object&>(o).persistent_ = persistent;
    return true;
  });
  // Comes last so that hooks see the object with its new parent and persistent flag already in
  // place.
  bool parentActive = newParent ? newParent->activeInHierarchy_ : engine_.isLiveRootList(rootList_);
  refreshActive(parentActive);
}

// An object with no root list also gives 0, the same as the first root.
int Object::rootIndex() const {
  if (!rootList_) return 0;
  auto it = std::find(rootList_->begin(), rootList_->end(), this);
  return static_cast<int>(it - rootList_->begin());
}

Component* Object::addComponent(std::string_view typeName) {
  const TypeInfo* info = engine_.types().find(typeName);
  if (!info || !info->create) {
    engine_.log().error("cannot add component '" + std::string(typeName) + "' to '" + path() +
                        "': no such component type");
    return nullptr;
  }
  std::unique_ptr<Component> c = info->create();
  // The owner and type must be set before the engine is told, as hooks may run at once on an
  // active object.
  c->object_ = this;
  c->typeInfo_ = info;
  c->callMoments_ = info->callMoments;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_.structureChanged();
  engine_.registerComponent(*raw, typeid(*raw));
  if (activeInHierarchy_) engine_.componentBecameLive(*raw);
  return raw;
}

// An unregistered type is accepted, but its typeInfo_ stays null, so sendMessage passes it over.
Component* Object::attach(std::unique_ptr<Component> component, const std::type_info& type) {
  component->object_ = this;
  component->typeInfo_ = engine_.types().find(std::type_index(type));
  if (component->typeInfo_) component->callMoments_ = component->typeInfo_->callMoments;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  engine_.structureChanged();
  engine_.registerComponent(*raw, type);
  if (activeInHierarchy_) engine_.componentBecameLive(*raw);
  return raw;
}

// Returns how many components took the call. The size is read anew on each pass, so a component
// added by a receiver is offered the message too.
int Object::sendMessage(std::string_view method, const MessageArg& arg, bool requireReceiver) {
  int received = 0;
  if (activeInHierarchy_) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      const MessageInfo* m = c->typeInfo_ ? c->typeInfo_->message(method) : nullptr;
      if (!m || c->destroying_) continue;
      if (engine_.callMethod(*c, *m, arg)) ++received;
      // A receiver may have switched the object off; the components after it then get nothing.
      if (!activeInHierarchy_) break;
    }
  }
  if (received == 0 && requireReceiver) {
    engine_.log().error("message '" + std::string(method) + "' to '" + path() + "' has no receiver");
  }
  return received;
}

int Object::broadcastMessage(std::string_view method, const MessageArg& arg) {
  int received = 0;
  // Targets are gathered before anything is sent, because receivers may change the tree during the
  // walk. A reference that is null by its turn is skipped.
  std::vector<Ref<Object>> targets;
  visit(false, [&](const Object& o) {
    targets.emplace_back(const_cast<Object*>(&o));
    return true;
  });
  for (auto& t : targets) {
    if (t) received += t->sendMessage(method, arg);
  }
  return received;
}

}  // namespace bl
