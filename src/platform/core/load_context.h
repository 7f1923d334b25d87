#pragma once
// What a field reader needs while objects are built from data or cloned:
// where it is (for error messages) and how to resolve references later.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace bl {

class Engine;
class Object;
class Tracked;

struct LoadError {
  std::string file;
  std::string pointer;  // JSON pointer inside the file
  std::string message;
  std::string describe() const;
};

class LoadContext {
 public:
  LoadContext(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

  Engine& engine() const { return engine_; }
  const std::string& file() const { return file_; }

  // The object whose component is being read (for relative references).
  Object* currentObject() const { return currentObject_; }
  void setCurrentObject(Object* object) { currentObject_ = object; }
  const std::string& pointer() const { return pointer_; }
  void setPointer(std::string pointer) { pointer_ = std::move(pointer); }

  void error(const std::string& message) { errors_.push_back({file_, pointer_, message}); }
  void error(const std::string& pointer, const std::string& message) { errors_.push_back({file_, pointer, message}); }
  const std::vector<LoadError>& errors() const { return errors_; }
  void addErrors(const std::vector<LoadError>& errors) { errors_.insert(errors_.end(), errors.begin(), errors.end()); }

  // References are resolved once the whole file is built. The resolver gets the
  // object found and the ":Type" suffix of the path, if any.
  using Resolver = std::function<void(Object& target, const std::string& typeSuffix, LoadContext& ctx)>;
  void deferReference(std::string path, Resolver resolver);
  void addTopLevel(Object* object) { topLevel_.push_back(object); }
  const std::vector<Object*>& topLevel() const { return topLevel_; }
  void resolveReferences();

 private:
  struct Pending {
    std::string path;
    Object* from;
    std::string pointer;
    Resolver resolver;
  };
  Engine& engine_;
  std::string file_;
  std::string pointer_;
  Object* currentObject_ = nullptr;
  std::vector<LoadError> errors_;
  std::vector<Pending> pending_;
  std::vector<Object*> topLevel_;
};

// Maps originals to their copies while a subtree is cloned.
class CloneMap {
 public:
  void add(const Tracked* original, Tracked* copy) { map_[original] = copy; }
  // The copy of an object or component inside the cloned subtree, else the original.
  template <class T>
  T* remap(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(static_cast<const Tracked*>(original));
    return it == map_.end() ? original : dynamic_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Tracked*, Tracked*> map_;
};

}  // namespace bl
