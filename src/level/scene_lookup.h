#pragma once
// Looking up the level scene's objects that generated parts (the bus, the
// bays) are not wired to: "Canvas/WatchVideo" finds the root "Canvas" and its
// child, active or not.
#include <string_view>

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

// The object at that path, the first segment a root of the loaded scene (active
// or not); nullptr when any part is missing.
bl::Object* findScenePath(bl::Engine& engine, std::string_view path);

// The first object of that name in hierarchy order, in the loaded scene or among the
// persistent objects, active or not; nullptr when there is none.
bl::Object* findNamedAnywhere(bl::Engine& engine, std::string_view name);

// Finds the player's bus (tagged "Car"). A miss (after the blast re-tagged it)
// is logged once per `reported` flag, naming `who`, and the caller carries on.
bl::Object* findPlayerBus(bl::Engine& engine, std::string_view who, bool& reported);

}  // namespace busline
