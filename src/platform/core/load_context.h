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

// What one load may spend, shared by the scene file and every template it instantiates: a template
// that fans out (or a generated file) must end in a clear error, not in minutes and gigabytes.
struct LoadBudget {
  static constexpr size_t kMaxObjects = 2'000'000;  // objects one load may create by default
  static constexpr int kMaxDepth = 256;              // nesting of children and template instances
  static constexpr size_t kMaxErrors = 1000;         // errors kept per file; past them one line says so
  size_t maxObjects = kMaxObjects;
  size_t objects = 0;
  int depth = 0;
  size_t droppedErrors = 0;
  bool objectsExhausted = false;
  std::vector<std::string> templateStack;  // templates being built, outermost first
};

class LoadContext {
 public:
  LoadContext(Engine& engine, std::string file)
      : engine_(engine), file_(std::move(file)), budget_(std::make_shared<LoadBudget>()) {}
  // A context for a file built as part of another load (a template inside a scene): same budget.
  LoadContext(Engine& engine, std::string file, const LoadContext& within)
      : engine_(engine), file_(std::move(file)), budget_(within.budget_) {}

  LoadBudget& budget() const { return *budget_; }
  // Counts an object about to be created; false (with one error) once the load has made too many.
  bool spendObject();

  Engine& engine() const { return engine_; }
  const std::string& file() const { return file_; }

  // The object whose component is being read (for relative references).
  Object* currentObject() const { return currentObject_; }
  void setCurrentObject(Object* object) { currentObject_ = object; }
  const std::string& pointer() const { return pointer_; }
  void setPointer(std::string pointer) { pointer_ = std::move(pointer); }

  void error(const std::string& message) { error(pointer_, message); }
  void error(const std::string& pointer, const std::string& message);
  const std::vector<LoadError>& errors() const { return errors_; }
  void addErrors(const std::vector<LoadError>& errors) { errors_.insert(errors_.end(), errors.begin(), errors.end()); }

  // References are resolved once the whole file is built. The resolver gets the
  // object found and the ":Type" suffix of the path, if any.
  using Resolver = std::function<void(Object& target, const std::string& typeSuffix, LoadContext& ctx)>;
  void deferReference(std::string path, Resolver resolver);
  void addTopLevel(Object* object) { topLevel_.push_back(object); }
  const std::vector<Object*>& topLevel() const { return topLevel_; }
  void resolveReferences();

  // A scene built only to see whether it builds leaves its generators out (they make the heavy
  // content); a reference that finds nothing then is no error, as it may point into their output.
  // Templates the scene builds keep theirs.
  bool generatorsSkipped() const { return generatorsSkipped_; }
  void skipGenerators() { generatorsSkipped_ = true; }
  void noteGeneratorLeftOut() { ++generatorsLeftOut_; }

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
  std::shared_ptr<LoadBudget> budget_;
  bool generatorsSkipped_ = false;
  int generatorsLeftOut_ = 0;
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
