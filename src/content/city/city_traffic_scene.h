#pragma once
// The objects of both traffic networks. Node-path traffic: one object per street
// tagged "Path Nodes", holding a single-lane entry ("Single Lane") and the lanes
// ("Double Lane" / lane / group / node). AI traffic: "AI Paths" holds the node
// paths that get cars (each path's first child holds its nodes "Node0", "Node1"...
// tagged "Nodes"), "AI Links" the others. Nodes face their main successor; the
// links themselves are in the model for the traffic set-up to wire.
#include <vector>

#include "content/city/city_model.h"
#include "platform/core/object.h"

namespace bl {
class Engine;
}

namespace busline {

struct TrafficObjects {
  int objectCount = 0;
  std::vector<bl::Ref<bl::Object>> pathNodes;    // by node index
  std::vector<bl::Ref<bl::Object>> pathEntries;  // by node path index
  std::vector<bl::Ref<bl::Object>> aiNodes;      // by node index
};

TrafficObjects buildTrafficScene(bl::Engine& engine, bl::Object& root, const CityModel& city);

inline constexpr float kPathNodeTriggerSize = 2.0f;  // m, side of a node's trigger box

}  // namespace busline
