/*
 * Turns a template path into a new object tree, by calling a registered builder or from a JSON
 * file. build refuses unknown paths, cycles and excessive depth before it creates anything. It
 * then builds the root and discards it if errors were added on the way, so a caller gets either a
 * root without new errors or nullptr. Builds can nest, which is why the stack of paths, depth_ and
 * the staging list are all put back on the way out.
 */
#include "platform/core/template_library.h"

#include <algorithm>

#include "platform/core/data_loader.h"
#include "platform/core/engine.h"

namespace bl {

namespace fs = std::filesystem;

void TemplateLibrary::addFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    fs::path relative = fs::relative(entry.path(), folder, ec);
    // The key is the path below the folder without its extension: props/lamp.json becomes
    // "props/lamp", with forward slashes on every platform.
    std::string path = relative.replace_extension().generic_string();
    sources_[path].file = entry.path();
  }
}

// A builder takes precedence in build over a file registered under the same path.
void TemplateLibrary::addTemplate(const std::string& path, Builder builder) { sources_[path].builder = std::move(builder); }

bool TemplateLibrary::hasTemplate(std::string_view path) const { return sources_.find(path) != sources_.end(); }

std::vector<std::string> TemplateLibrary::templatePaths() const {
  std::vector<std::string> out;
  for (const auto& [path, source] : sources_) out.push_back(path);
  return out;
}

void TemplateLibrary::addGenerator(const std::string& name, Generator generator) {
  generators_[name] = std::move(generator);
}

const TemplateLibrary::Generator* TemplateLibrary::generator(std::string_view name) const {
  auto it = generators_.find(name);
  return it == generators_.end() ? nullptr : &it->second;
}

Object* TemplateLibrary::build(std::string_view path, LoadContext& ctx, bool* wantActive) {
  auto it = sources_.find(path);
  if (it == sources_.end()) {
    ctx.error("unknown template '" + std::string(path) + "'");
    return nullptr;
  }
  std::vector<std::string>& building = ctx.budget().templateStack;
  // If a is building b and b asks for a, the message shows the chain "a > b > a".
  if (std::find(building.begin(), building.end(), path) != building.end()) {
    std::string chain;
    for (const std::string& p : building) chain += p + " > ";
    ctx.error("template '" + std::string(path) + "' instantiates itself (" + chain + std::string(path) + ")");
    return nullptr;
  }
  // Checked before the increment, so 17 nested builds are allowed and the 18th is refused.
  if (depth_ > 16) {
    ctx.error("templates nest too deeply at '" + std::string(path) + "'");
    return nullptr;
  }
  Source& source = it->second;
  size_t errorsBefore = ctx.errors().size();
  ++depth_;
  building.emplace_back(path);
  Object* root = nullptr;
  if (source.builder) {
    root = source.builder(engine_, ctx);
    // The root is handed back inactive; wantActive tells the caller to switch it on.
    if (root) root->setActive(false);
    if (wantActive) *wantActive = true;
  } else {
    // Errors inside the template name its own file, and its references resolve within it.
    LoadContext fileCtx(engine_, source.file.generic_string(), ctx);
    // Parsed once and kept for later builds; a failed read leaves this empty, so the next build
    // tries again.
    if (!source.parsed) {
      auto parsed = data::readFile(source.file, fileCtx);
      if (parsed) source.parsed = std::make_shared<nlohmann::json>(std::move(*parsed));
    }
    if (source.parsed) {
      // Built off to the side so that a template never lands among the scene's roots half-made.
      std::vector<Object*> staging;
      // An outer build may have its own staging list in place, which has to be restored
      // afterwards.
      std::vector<Object*>* previous = engine_.stagingRoots();
      engine_.setStagingRoots(&staging);
      root = data::buildNode(*source.parsed, nullptr, fileCtx, "", true, wantActive);
      engine_.setStagingRoots(previous);
      fileCtx.resolveReferences();
      // Leftovers of a broken build; destroyImmediate takes each out of `staging`, so walk a copy.
      std::vector<Object*> built = staging;
      for (Object* o : built) {
        if (o != root) engine_.destroyImmediate(o);
      }
      if (root) engine_.adoptRoot(root);
    }
    // Must come before the error count is compared below, or a broken file would not be noticed
    // there.
    ctx.addErrors(fileCtx.errors());
  }
  --depth_;
  building.pop_back();
  // Only errors added by this build count: entering with 2 and leaving with 3 discards the root,
  // while 2 and 2 keeps it.
  if (root && ctx.errors().size() > errorsBefore) {
    engine_.destroyImmediate(root);
    root = nullptr;
  }
  return root;
}

}  // namespace bl
