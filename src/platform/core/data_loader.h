#pragma once
// Builds objects from the engine's JSON data format. A node is one of
//   {"name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//    "rect": {...}, "components": [{"type": "T", "enabled": b, field: value...}], "children": [...]}
//   {"template": "Prefabs/X", ...the same keys, applied over the template's root...,
//    "overrides": {"Child/Path": {...the same keys...}}}
//   {"generator": "city", "params": {...}, ...the same keys...}
// References are "@/Root/Child", "@../Sibling", "@./Child", "@Child", with an
// optional ":TypeName"; assets are "kind:name".
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/load_context.h"

namespace bl {

class Object;
class Transform;

namespace data {

// Reads a JSON file (comments allowed); nullopt with an error in ctx when unreadable.
std::optional<nlohmann::json> readFile(const std::filesystem::path& file, LoadContext& ctx);

// Builds one node under `parent`. The node's root is created inactive when `startInactive`
// (the caller switches it on when everything is built); its wanted state goes to `wantActive`.
Object* buildNode(const nlohmann::json& node, Transform* parent, LoadContext& ctx, const std::string& pointer,
                  bool startInactive, bool* wantActive);

// Applies the plain keys of a node (name, tag, transform, components, children...) to an existing object.
// Components of a type the object already has are updated instead of added when `mergeComponents`.
void applyNode(Object& object, const nlohmann::json& node, LoadContext& ctx, const std::string& pointer,
               bool mergeComponents);

// Builds a scene file's objects as inactive roots, each with the active state it asks for;
// returns false when anything was wrong.
bool buildScene(const nlohmann::json& scene, LoadContext& ctx, std::vector<std::pair<Object*, bool>>& roots);

}  // namespace data
}  // namespace bl
