#include "platform/core/load_context.h"

#include "platform/core/engine.h"

namespace bl {

std::string LoadError::describe() const {
  std::string out = file;
  if (!pointer.empty()) out += ": " + pointer;
  return out + ": " + message;
}

void LoadContext::error(const std::string& pointer, const std::string& message) {
  // A broken generated file can hold millions of faults; the first thousand tell what is wrong.
  if (errors_.size() >= LoadBudget::kMaxErrors) {
    if (budget_->droppedErrors++ == 0) {
      errors_.push_back({file_, pointer, "too many errors; the rest of this file's are not listed"});
    }
    return;
  }
  errors_.push_back({file_, pointer, message});
}

bool LoadContext::spendObject() {
  if (budget_->objects < budget_->maxObjects) {
    ++budget_->objects;
    return true;
  }
  if (!budget_->objectsExhausted) {
    budget_->objectsExhausted = true;
    error("the load creates more than " + std::to_string(budget_->maxObjects) + " objects; stopped here");
  }
  return false;
}

void LoadContext::deferReference(std::string path, Resolver resolver) {
  pending_.push_back({std::move(path), currentObject_, pointer_, std::move(resolver)});
}

namespace {
using RootsByName = std::unordered_map<std::string, std::vector<Object*>>;

Object* findFrom(const RootsByName& topLevel, Object* from, std::string_view path) {
  if (path.starts_with("/")) {
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    auto named = topLevel.find(std::string(first));
    if (named == topLevel.end()) return nullptr;
    for (Object* root : named->second) {
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
  }
  if (!from) return nullptr;
  if (path == "." || path.empty()) return from;
  if (path.starts_with("./")) path.remove_prefix(2);
  Transform* t = from->transform().find(path);
  return t ? &t->object() : nullptr;
}
}  // namespace

void LoadContext::resolveReferences() {
  // Indexed by name once, so that a scene of many roots and many references resolves in linear time.
  RootsByName roots;
  if (!pending_.empty()) {
    for (Object* root : topLevel_) roots[root->name()].push_back(root);
  }
  // Resolvers may add references of their own (rare); walk by index.
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending p = pending_[i];
    std::string path = p.path;
    std::string suffix;
    size_t colon = path.rfind(':');
    if (colon != std::string::npos) {
      suffix = path.substr(colon + 1);
      path = path.substr(0, colon);
    }
    pointer_ = p.pointer;
    Object* target = findFrom(roots, p.from, path);
    if (!target) {
      // It may point into what a left-out generator would have made: not an error of the file.
      if (generatorsLeftOut_ > 0) continue;
      error("reference '@" + p.path + "' not found");
      continue;
    }
    p.resolver(*target, suffix, *this);
  }
  pending_.clear();
}

}  // namespace bl
