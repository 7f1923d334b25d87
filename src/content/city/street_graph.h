#pragma once
// The road network as a plan-view graph: nodes where roads meet or bend, straight
// edges between them, and named streets that chain edges end to end.
#include <string>
#include <vector>

#include "content/city/road_profile.h"
#include "platform/math/vec.h"

namespace busline {

struct StreetNode {
  bl::Vec2 position;
  std::vector<int> edges;
};

struct StreetEdge {
  int a = -1, b = -1;  // node indices; the edge's own direction runs from a to b
  RoadKind kind = RoadKind::Street;
  int street = -1;
  bool bridge = false;
  bool bombBridge = false;
  bool cobbled = false;
};

struct Street {
  std::string name;
  RoadKind kind = RoadKind::Street;
  std::vector<int> nodes;  // in order; a loop does not repeat its first node
  std::vector<int>
      edges;  // edges[k] joins nodes[k] and nodes[k + 1] (the last joins back to the first on a loop)
  bool loop = false;
};

class StreetGraph {
 public:
  int addNode(bl::Vec2 position);
  // Adds the street and one edge per consecutive pair of nodes. Returns the street index.
  int addStreet(std::string name, RoadKind kind, std::vector<int> nodes, bool loop = false);

  const std::vector<StreetNode>& nodes() const { return nodes_; }
  const std::vector<StreetEdge>& edges() const { return edges_; }
  const std::vector<Street>& streets() const { return streets_; }
  const StreetNode& node(int i) const { return nodes_[i]; }
  const StreetEdge& edge(int i) const { return edges_[i]; }
  StreetEdge& edge(int i) { return edges_[i]; }

  const RoadProfile& profile(int edge) const { return roadProfile(edges_[edge].kind); }
  bl::Vec2 start(int edge) const { return nodes_[edges_[edge].a].position; }
  bl::Vec2 end(int edge) const { return nodes_[edges_[edge].b].position; }
  bl::Vec2 direction(int edge) const;  // unit, from a to b
  float length(int edge) const;
  int otherEnd(int edge, int node) const;
  int degree(int node) const { return static_cast<int>(nodes_[node].edges.size()); }
  int findEdge(int a, int b) const;  // either direction; -1 when the nodes are not joined

 private:
  std::vector<StreetNode> nodes_;
  std::vector<StreetEdge> edges_;
  std::vector<Street> streets_;
};

}  // namespace busline
