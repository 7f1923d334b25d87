#include "platform/core/load_context.h"

#include "platform/core/engine.h"

namespace bl {

std::string LoadError::describe() const {
  std::string out = file;
  if (!pointer.empty()) out += ": " + pointer;
  return out + ": " + message;
}

void LoadContext::deferReference(std::string path, Resolver resolver) {
  pending_.push_back({std::move(path), currentObject_, pointer_, std::move(resolver)});
}

namespace {
Object* findFrom(const std::vector<Object*>& topLevel, Object* from, std::string_view path) {
  if (path.starts_with("/")) {
    path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* root : topLevel) {
      if (root->name() != first) continue;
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
    Object* target = findFrom(topLevel_, p.from, path);
    if (!target) {
      error("reference '@" + p.path + "' not found");
      continue;
    }
    p.resolver(*target, suffix, *this);
  }
  pending_.clear();
}

}  // namespace bl
