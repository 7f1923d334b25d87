#pragma once
// Waypoints for the city's traffic, laid along the centre of every lane and
// linked across junctions the way the lanes are. Both kinds of traffic use them:
// the node-path cars (grouped per street into lanes and spawn groups) and the
// AI cars (grouped into node paths of a few hundred metres of lane each).
#include <string>
#include <vector>

#include "content/city/lane_network.h"

namespace busline {

struct TrafficNode {
  bl::Vec3 position;          // m, on the road surface
  float heading = 0;          // deg, the lane's direction of travel
  int lane = -1;              // lane segment
  int next = -1;              // the main successor: straight on where the street carries on
  std::vector<int> branches;  // the other successors at a junction
  bool atStopLine = false;    // the last node of its lane before a junction or bend
};

// A node path of the AI network: consecutive nodes of one lane along one street.
struct AiNodePath {
  std::string name;
  std::vector<int> nodes;  // at least kMinAiPathNodes, in driving order
  bool spawn = false;      // handed to spawning (two cars start on it); the others only carry links
};
inline constexpr int kMinAiPathNodes = 3;

// The node-path traffic groups a street's nodes per lane (one per direction and
// lane) into spawn groups; one car starts in each group.
struct NodePathLane {
  std::string name;
  std::vector<std::vector<int>> groups;  // each group at least two nodes, in driving order
};

struct NodePath {
  std::string name;  // the street's
  // The entry of the single-lane layout: where a car of a single-lane spawner starts,
  // on the first node of the first lane, with the lane's second node as its successor.
  bl::Vec3 entryPosition;
  float entryHeading = 0;
  int entryNext = -1;
  std::vector<NodePathLane> lanes;
};

struct TrafficSpacing {
  float nodeSpacing = 30;           // m
  float aiPathLength = 1200;        // m
  float trafficGroupLength = 1200;  // m
  int aiSpawnPaths = 20;            // spread over the city, farthest apart first
};

class TrafficNetwork {
 public:
  static TrafficNetwork build(const StreetGraph& graph, const LaneNetwork& lanes,
                              const TrafficSpacing& spacing);

  const std::vector<TrafficNode>& nodes() const { return nodes_; }
  const std::vector<int>& laneNodes(int lane) const { return laneNodes_[lane]; }
  const std::vector<AiNodePath>& aiPaths() const { return aiPaths_; }
  const std::vector<NodePath>& nodePaths() const { return nodePaths_; }
  // All successors of a node, the main one first.
  std::vector<int> successors(int node) const;

 private:
  void chooseSpawnPaths(int wanted);

  std::vector<TrafficNode> nodes_;
  std::vector<std::vector<int>> laneNodes_;
  std::vector<AiNodePath> aiPaths_;
  std::vector<NodePath> nodePaths_;
};

}  // namespace busline
