/*
 * Turns JSON scene data into objects. buildScene hands each root to buildNode, which creates the
 * object from a template or from nothing, runs a generator if one is named and then has applyNode
 * apply the node's keys; applyNode calls buildNode again for children. Errors collect in the
 * LoadContext with a JSON pointer to the spot, and loading goes on where it can, so one run can
 * report several. Messages given without a pointer rely on the last setPointer, which therefore
 * has to come before the reads it covers.
 */
#include "platform/core/data_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/engine.h"

namespace bl::data {
namespace {

using Json = nlohmann::json;

// Keys that any node may have; buildNode reports others as unknown, so a new key in applyNode has
// to be added here too.
const std::set<std::string>& plainKeys() {
  static const std::set<std::string> keys = {"name", "tag", "layer", "active", "transform", "rect", "components",
                                             "children"};
  return keys;
}

// Escapes a key for use in a JSON pointer, where '/' separates the parts: "a/b~c" becomes
// "a~1b~0c". Going character by character keeps the '~' of an inserted "~1" from being escaped
// again.
std::string escapePointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

void readTransform(Object& object, const Json& t, LoadContext& ctx, const std::string& pointer) {
  if (!t.is_object()) {
    ctx.error(pointer, "expected an object with position, rotation and scale");
    return;
  }
  Transform& tr = object.transform();
  for (const auto& [key, value] : t.items()) {
    ctx.setPointer(pointer + "/" + escapePointer(key));
    Vec3 v;
    if (key != "position" && key != "rotation" && key != "scale") {
      ctx.error("unknown transform key '" + key + "'");
      continue;
    }
    // A value that cannot be read leaves that part of the transform as it was, and the other keys
    // still apply.
    if (!FieldTraits<Vec3>::read(value, v, ctx)) continue;
    if (key == "position") tr.setLocalPosition(v);
    else if (key == "rotation") tr.setLocalEulerAngles(v);
    else tr.setLocalScale(v);
  }
}

// Sets the fields through the component's type information. "type" was used by readComponent, and
// "enabled" belongs to every component, so neither is looked up as a field.
void readFields(Component& component, const Json& entry, LoadContext& ctx, const std::string& pointer) {
  const TypeInfo* info = component.typeInfo();
  for (const auto& [key, value] : entry.items()) {
    if (key == "type") continue;
    std::string fieldPointer = pointer + "/" + escapePointer(key);
    ctx.setPointer(fieldPointer);
    if (key == "enabled") {
      bool enabled = true;
      if (FieldTraits<bool>::read(value, enabled, ctx)) component.setEnabled(enabled);
      continue;
    }
    const FieldInfo* field = info ? info->field(key) : nullptr;
    if (!field) {
      ctx.error("unknown field '" + key + "' of " + (info ? info->name : std::string("component")));
      continue;
    }
    field->read(component, value, ctx);
  }
}

void readComponent(Object& object, const Json& entry, LoadContext& ctx, const std::string& pointer, bool merge) {
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    ctx.error(pointer, "a component needs a \"type\" name");
    return;
  }
  std::string typeName = entry["type"].get<std::string>();
  const TypeInfo* info = ctx.engine().types().find(typeName);
  if (!info) {
    ctx.error(pointer + "/type", "unknown component type '" + typeName + "'");
    return;
  }
  // When merging, an existing component of this type is changed in place; without this a patch
  // would add a second one. If there is none, the next line adds it.
  Component* component = merge ? findComponentByTypeName(object, typeName) : nullptr;
  if (!component) component = object.addComponent(typeName);
  if (!component) {
    ctx.error(pointer + "/type", "component type '" + typeName + "' cannot be created from data");
    return;
  }
  ctx.setCurrentObject(&object);
  readFields(*component, entry, ctx, pointer);
}

}  // namespace

std::optional<Json> readFile(const std::filesystem::path& file, LoadContext& ctx) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ctx.error("", "cannot open the file");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The last two arguments ask for exceptions on bad input and let the text contain comments.
    return Json::parse(text.str(), nullptr, true, true);
  } catch (const Json::exception& e) {
    ctx.error("", std::string("not valid JSON: ") + e.what());
    return std::nullopt;
  }
}

// Applies a node's keys to an object that already exists. nlohmann::json goes through keys in
// sorted order, not file order, so children are built before components are read. With
// mergeComponents, entries change components the object already has.
void applyNode(Object& object, const Json& node, LoadContext& ctx, const std::string& pointer, bool mergeComponents) {
  for (const auto& [key, value] : node.items()) {
    std::string p = pointer + "/" + escapePointer(key);
    ctx.setPointer(p);
    if (key == "name") {
      std::string name;
      if (FieldTraits<std::string>::read(value, name, ctx)) object.setName(name);
    } else if (key == "tag") {
      std::string tag;
      if (FieldTraits<std::string>::read(value, tag, ctx)) object.setTag(tag);
    } else if (key == "layer") {
      int layer = 0;
      if (FieldTraits<int>::read(value, layer, ctx)) object.setLayer(layer);
    } else if (key == "active") {
      bool active = true;
      // An object without a parent is not switched here: buildNode settles its state or passes it
      // to the caller. The value is still read, so a wrong type is reported.
      if (FieldTraits<bool>::read(value, active, ctx) && object.parent()) object.setActive(active);
    } else if (key == "transform") {
      readTransform(object, value, ctx, p);
    } else if (key == "rect") {
      // Works on a copy, because the node is const and readComponent needs a "type" entry. Merging
      // then reuses a RectTransform that is already there.
      Json entry = value;
      if (!entry.is_object()) {
        ctx.error("expected an object of rect fields");
        continue;
      }
      entry["type"] = "RectTransform";
      readComponent(object, entry, ctx, p, true);
    } else if (key == "components") {
      if (!value.is_array()) {
        ctx.error("expected a list of components");
        continue;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        readComponent(object, value[i], ctx, p + "/" + std::to_string(i), mergeComponents);
      }
    } else if (key == "children") {
      if (!value.is_array()) {
        ctx.error("expected a list of objects");
        continue;
      }
      // A child that fails to build does not stop its siblings; only a used-up object budget does.
      for (size_t i = 0; i < value.size() && !ctx.budget().objectsExhausted; ++i) {
        buildNode(value[i], &object.transform(), ctx, p + "/" + std::to_string(i), false, nullptr);
      }
    }
  }
}

// Builds one node and everything below it, or returns nullptr if no object could be made. With
// startInactive the final switch to active is left to the caller, who learns the wanted state
// through wantActive.
Object* buildNode(const Json& node, Transform* parent, LoadContext& ctx, const std::string& pointer,
                  bool startInactive, bool* wantActive) {
  if (!node.is_object()) {
    ctx.error(pointer, "expected an object node");
    return nullptr;
  }
  LoadBudget& budget = ctx.budget();
  // Limits the recursion before an object is spent, so a node refused for its depth does not count
  // against the object budget.
  if (budget.depth >= LoadBudget::kMaxDepth) {
    ctx.error(pointer, "objects nest deeper than " + std::to_string(LoadBudget::kMaxDepth) + " levels");
    return nullptr;
  }
  if (!ctx.spendObject()) return nullptr;
  // Lowers the depth again on every way out, including the early returns when a template fails.
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
  } guard(budget.depth);
  bool isTemplate = node.contains("template");
  bool isGenerator = node.contains("generator");
  for (const auto& [key, value] : node.items()) {
    // "overrides" counts as known only beside "template", and "params" only beside "generator". An
    // unknown key is reported, but the node is still built.
    bool allowed = plainKeys().count(key) || (isTemplate && (key == "template" || key == "overrides")) ||
                   (isGenerator && (key == "generator" || key == "params"));
    if (!allowed) ctx.error(pointer + "/" + escapePointer(key), "unknown key '" + key + "'");
  }
  // Tells a missing "active" from one set to true, because only a missing one lets the template's
  // own state decide.
  bool hasActive = node.contains("active") && node["active"].is_boolean();
  bool active = hasActive ? node["active"].get<bool>() : true;
  Engine& engine = ctx.engine();

  Object* object = nullptr;
  if (isTemplate) {
    if (!node["template"].is_string()) {
      ctx.error(pointer + "/template", "expected a template path");
      return nullptr;
    }
    std::string path = node["template"].get<std::string>();
    bool templateActive = true;
    ctx.setPointer(pointer + "/template");
    object = engine.templates().build(path, ctx, &templateActive);
    if (!hasActive) active = templateActive;
    if (!object) {
      // An unknown template is reported here already; a broken one in its own file.
      if (engine.templates().hasTemplate(path)) {
        ctx.error(pointer + "/template", "template '" + path + "' has errors");
      }
      return nullptr;
    }
    if (parent) object->transform().setParent(parent, false);
    // Instances keep the root's place from the template unless the node moves it.
  } else {
    std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "Object";
    object = engine.createObject(name, parent, false);
  }
  if (!parent) ctx.addTopLevel(object);

  // Runs before applyNode, so the node's own keys are applied on top of what the generator made.
  if (isGenerator) {
    const Json& g = node["generator"];
    const TemplateLibrary::Generator* gen = g.is_string() ? engine.templates().generator(g.get<std::string>()) : nullptr;
    if (!gen) {
      ctx.error(pointer + "/generator", "unknown generator " + g.dump());
    } else if (ctx.generatorsSkipped()) {
      ctx.noteGeneratorLeftOut();
    } else {
      ctx.setPointer(pointer + "/params");
      (*gen)(*object, node.contains("params") ? node["params"] : Json::object(), ctx);
    }
  }
  // On a template instance the listed components adjust those from the template; on a plain node
  // each entry adds a new one.
  applyNode(*object, node, ctx, pointer, isTemplate);
  if (isTemplate && node.contains("overrides")) {
    const Json& overrides = node["overrides"];
    if (!overrides.is_object()) {
      ctx.error(pointer + "/overrides", "expected an object of child paths");
    } else {
      for (const auto& [path, patch] : overrides.items()) {
        std::string p = pointer + "/overrides/" + escapePointer(path);
        // An empty path or "." means the root of the instance. Overrides come after the node's own
        // keys, so a name given in both ends up as the override's.
        Transform* target = path.empty() || path == "." ? &object->transform() : object->transform().find(path);
        if (!target) {
          ctx.error(p, "no child '" + path + "' in the template");
          continue;
        }
        if (!patch.is_object()) {
          ctx.error(p, "expected an object of changes");
          continue;
        }
        applyNode(target->object(), patch, ctx, p, true);
      }
    }
  }
  if (wantActive) *wantActive = active;
  if (!startInactive) object->setActive(active);
  return object;
}

// Returns true only if the context holds no errors at all. On false, roots may still contain
// objects that were built. Each root is paired with the active state it asked for, which is not
// applied here.
bool buildScene(const Json& scene, LoadContext& ctx, std::vector<std::pair<Object*, bool>>& roots) {
  if (!scene.is_object()) {
    ctx.error("", "a scene file is an object with a list \"objects\"");
    return false;
  }
  for (const auto& [key, value] : scene.items()) {
    if (key != "objects") ctx.error("/" + escapePointer(key), "unknown key '" + key + "'");
  }
  if (!scene.contains("objects") || !scene["objects"].is_array()) {
    ctx.error("/objects", "a scene file needs a list \"objects\"");
    return false;
  }
  const Json& objects = scene["objects"];
  for (size_t i = 0; i < objects.size() && !ctx.budget().objectsExhausted; ++i) {
    bool wantActive = true;
    Object* root = buildNode(objects[i], nullptr, ctx, "/objects/" + std::to_string(i), true, &wantActive);
    if (root) roots.emplace_back(root, wantActive);
  }
  // Waits until the roots are built, so that an object can refer to one further down the list.
  ctx.resolveReferences();
  return ctx.errors().empty();
}

}  // namespace bl::data
