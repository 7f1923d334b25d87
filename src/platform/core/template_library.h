#pragma once
// Object templates by resource path ("Prefabs/Music"): JSON files under
// assets/templates, or templates built in code.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bl {

class Engine;
class Object;
class LoadContext;

class TemplateLibrary {
 public:
  // Builds the template's root object (created inactive under no parent) and returns it.
  using Builder = std::function<Object*(Engine&, LoadContext&)>;
  // Fills `target` from parameters given in data ({"generator": name, "params": {...}}).
  using Generator = std::function<void(Object& target, const nlohmann::json& params, LoadContext&)>;

  explicit TemplateLibrary(Engine& engine) : engine_(engine) {}

  void addFolder(const std::filesystem::path& folder);
  void addTemplate(const std::string& path, Builder builder);
  bool hasTemplate(std::string_view path) const;
  std::vector<std::string> templatePaths() const;

  void addGenerator(const std::string& name, Generator generator);
  const Generator* generator(std::string_view name) const;

  // Builds the template's object tree with its root inactive, reporting errors into ctx (an unknown
  // path at ctx's current place, errors inside a template file under that file's name); the root's
  // own wanted state goes to `wantActive`. nullptr when unknown or broken.
  Object* build(std::string_view path, LoadContext& ctx, bool* wantActive = nullptr);

 private:
  struct Source {
    std::filesystem::path file;
    Builder builder;
    std::shared_ptr<nlohmann::json> parsed;  // cached file contents
  };
  Engine& engine_;
  std::map<std::string, Source, std::less<>> sources_;
  std::map<std::string, Generator, std::less<>> generators_;
  int depth_ = 0;  // nesting of templates inside templates, to stop cycles
};

}  // namespace bl
