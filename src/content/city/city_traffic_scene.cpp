/*
 * Turns the finished traffic model into scene objects, one tree for each of two traffic systems.
 * Two passes walk the model's paths and create holder objects and nodes under the given root, the
 * first making trigger boxes and the second plain oriented markers. Both passes file their nodes
 * by the model's node index, so whoever receives the result can go from a node's links to its
 * objects without searching by name.
 */
#include "content/city/city_traffic_scene.h"

#include "content/city/city_geometry.h"
#include "content/city/city_names.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"

namespace busline {

using bl::Vec3;

namespace {

class TrafficBuilder {
 public:
  TrafficBuilder(bl::Engine& engine, const CityModel& city, TrafficObjects& out)
      : engine_(engine), m_(city), out_(out) {
    // Both lists span the whole node list, since ids from either kind of path index them directly.
    // A node that no path of a kind mentions keeps its default entry there.
    out_.pathNodes.resize(city.traffic.nodes().size());
    out_.aiNodes.resize(city.traffic.nodes().size());
  }

  bl::Object* make(const std::string& name, bl::Object& parent, const char* tag = nullptr) {
    bl::Object* o = engine_.createObject(name, &parent.transform());
    if (tag) o->setTag(tag);
    // The count takes in holders and spawners as well as nodes, because everything here is created
    // through this method.
    ++out_.objectCount;
    return o;
  }

  // A node of the node-path traffic: a trigger box the cars drive into. The
  // marker faces a quarter turn right of the lane, which the spawner takes back.
  bl::Object* pathNode(bl::Object& parent, const char* name, const char* tag, Vec3 position, float heading) {
    bl::Object* o = make(name, parent, tag);
    o->setLayer(kTrafficNodeLayer);
    o->transform().setPose(position, bl::fromEuler(0, heading + 90, 0));
    auto* box = o->addComponent<bl::BoxCollider>();
    box->setTrigger(true);
    // The box is lifted by half its side so that it stands on the node: at 2 m it reaches from 0
    // to 2 m above it.
    box->setCenter({0, kPathNodeTriggerSize * 0.5f, 0});
    box->setSize({kPathNodeTriggerSize, kPathNodeTriggerSize, kPathNodeTriggerSize});
    return o;
  }

  void nodePaths(bl::Object& root) {
    const TrafficNetwork& t = m_.traffic;
    const LaneNetwork& lanes = m_.lanes;
    const StreetGraph& g = m_.graph();
    bl::Object* all = make("Node Path Traffic", root);
    make("Traffic Spawner", *all);
    for (const NodePath& p : t.nodePaths()) {
      bl::Object* path = make(p.name, *all, kPathNodesTag);
      bl::Object* single = make("Single Lane", *path);
      // One entry is added for each path, in the model's order, which keeps this list indexed by
      // path.
      out_.pathEntries.emplace_back(
          pathNode(*single, kTrafficNodeName, kTrafficNodeTag, p.entryPosition, p.entryHeading));
      bl::Object* lanesHolder = make("Double Lane", *path);
      for (const NodePathLane& lane : p.lanes) {
        bl::Object* laneObject = make(lane.name, *lanesHolder);
        for (size_t k = 0; k < lane.groups.size(); ++k) {
          bl::Object* group = make("Group " + std::to_string(k + 1), *laneObject);
          for (int id : lane.groups[k]) {
            const TrafficNode& n = t.nodes()[id];
            const LaneSegment& seg = lanes.segment(n.lane);
            // True for the first node of a lane that leaves a junction of three or more streets.
            // That decides the tag, while having branches decides the name, so one node can be
            // both.
            const bool landing = t.laneNodes(n.lane).front() == id && g.degree(seg.fromNode) >= 3;
            const char* name = n.branches.empty() ? kTrafficNodeName : kDeciderNodeName;
            out_.pathNodes[id] = pathNode(*group, name, landing ? kStraightPathNodeTag : kTrafficNodeTag,
                                          n.position, n.heading);
          }
        }
      }
    }
  }

  void aiPaths(bl::Object& root) {
    const TrafficNetwork& t = m_.traffic;
    bl::Object* all = make("AI Traffic", root);
    make("AI Spawner", *all);
    bl::Object* spawning = make("AI Paths", *all);
    bl::Object* links = make("AI Links", *all);
    int spawnIndex = 0, linkIndex = 0;
    for (const AiNodePath& p : t.aiPaths()) {
      // The two holders number their paths separately: a spawning path, a link and another
      // spawning path become Path 0, Path 0 and Path 1.
      const int index = p.spawn ? spawnIndex++ : linkIndex++;
      bl::Object* path = make("Path " + std::to_string(index), p.spawn ? *spawning : *links);
      bl::Object* nodes = make("Nodes", *path);
      for (size_t k = 0; k < p.nodes.size(); ++k) {
        const TrafficNode& n = t.nodes()[p.nodes[k]];
        bl::Object* o = make("Node" + std::to_string(k), *nodes, kAiNodeTag);
        // The last node of a chain has no successor to look at, so it looks along its own heading
        // instead.
        const Vec3 ahead =
            n.next >= 0 ? t.nodes()[n.next].position : n.position + bl::fromXZ(headingVector(n.heading));
        o->transform().setPose(n.position, bl::lookRotation(ahead - n.position));
        out_.aiNodes[p.nodes[k]] = o;
      }
    }
  }

 private:
  static constexpr const char* kTrafficNodeName = "Traffic Node";
  bl::Engine& engine_;
  const CityModel& m_;
  TrafficObjects& out_;
};

}  // namespace

TrafficObjects buildTrafficScene(bl::Engine& engine, bl::Object& root, const CityModel& city) {
  TrafficObjects out;
  // The builder keeps a reference to the result and fills it in place, so the result must outlive
  // it.
  TrafficBuilder builder(engine, city, out);
  builder.nodePaths(root);
  builder.aiPaths(root);
  return out;
}

}  // namespace busline
