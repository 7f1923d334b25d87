#pragma once
// A game object: a named, tagged node of the scene tree with a transform and
// an ordered list of components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/message.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bl {

class Engine;

class Object : public Tracked {
 public:
  ~Object() override;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const;
  // "Root/Child/Leaf", for messages.
  std::string path() const;
  // True from the moment destroy is asked for until the object is gone.
  bool isDestroying() const { return destroying_; }
  bool persistent() const { return persistent_; }

  // Components. Added components get their creation and enable hooks at once
  // when the object is active.
  template <class T>
  T* addComponent() {
    auto component = std::unique_ptr<Component>(new T());
    component->callMoments_ = callMomentsOf<T>();
    return static_cast<T*>(attach(std::move(component), typeid(T)));
  }
  Component* addComponent(std::string_view typeName);  // nullptr (and a logged error) when unknown
  Component* attach(std::unique_ptr<Component> component, const std::type_info& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    visit(includeInactive, [&](const Object& o) {
      found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const Object& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent()) {
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }

  // Runs the named method on every component of this object that registered
  // it. Returns how many received it; inactive objects receive nothing.
  int sendMessage(std::string_view method, const MessageArg& arg = {}, bool requireReceiver = false);
  // The same for this object and every active object below it.
  int broadcastMessage(std::string_view method, const MessageArg& arg = {});

  // Walks this object and its descendants depth first; stop by returning false.
  template <class F>
  bool visit(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!f(*this)) return false;
    for (Transform* c : transform_.children()) {
      if (!c->object().visit(includeInactive, f)) return false;
    }
    return true;
  }

 private:
  friend class Engine;
  friend class Transform;
  Object(Engine& engine, std::string name);

  void changeParent(Object* newParent);
  void refreshActive(bool parentActive);
  int rootIndex() const;

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool persistent_ = false;
  bool leavingRootList_ = false;  // marked while Engine::detachRoots takes a batch out
  std::vector<Object*>* rootList_ = nullptr;  // the list this object is a root of, if it is one
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace bl
