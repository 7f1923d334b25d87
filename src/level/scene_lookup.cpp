/*
 * Finds scene objects by path, by name or by the bus's tag, and returns nullptr on a miss, so
 * callers must check the result.
 */
#include "level/scene_lookup.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace busline {

bl::Object* findScenePath(bl::Engine& engine, std::string_view path) {
  const size_t slash = path.find('/');
  // "Canvas/WatchVideo" splits into "Canvas" and "WatchVideo". Without a slash the position is
  // npos, and the whole path becomes the first segment.
  const std::string_view first = path.substr(0, slash);
  bl::Object* root = nullptr;
  for (bl::Object* r : engine.sceneRoots()) {
    // A root on its way out is passed over, so a new one of the same name can be found.
    if (r->name() == first && !r->isDestroying()) {
      root = r;
      break;
    }
  }
  if (!root) root = engine.find(first);
  if (!root || slash == std::string_view::npos) return root;
  bl::Transform* t = root->transform().find(path.substr(slash + 1));
  return t ? &t->object() : nullptr;
}

bl::Object* findNamedAnywhere(bl::Engine& engine, std::string_view name) {
  bl::Object* found = nullptr;
  for (bl::Object* r : engine.roots()) {
    r->visit(true, [&](const bl::Object& o) {
      if (o.name() == name && !o.isDestroying()) found = const_cast<bl::Object*>(&o);
      return found == nullptr;
    });
    // Stops at the first root that holds a match, so a later root's object of the same name is not
    // returned.
    if (found) return found;
  }
  return nullptr;
}

bl::Object* findPlayerBus(bl::Engine& engine, std::string_view who, bool& reported) {
  bl::Object* bus = engine.findWithTag("Car");
  if (!bus && !reported) {
    reported = true;
    engine.log().warning(std::string(who) +
                         ": no object tagged \"Car\" (the bus was blasted or is not there yet)");
  }
  return bus;
}

}  // namespace busline
