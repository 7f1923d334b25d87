/*
 * Builds the graph of nodes, edges and named streets. Everything is referred to by its index in
 * append order, and each new edge is registered with both its nodes and its street.
 */
#include "content/city/street_graph.h"

namespace busline {

int StreetGraph::addNode(bl::Vec2 position) {
  nodes_.push_back({position, {}});
  return static_cast<int>(nodes_.size()) - 1;
}

// The nodes must already exist. Nodes 4, 5, 6 give edges 4-5 and 5-6, and a loop adds 6-4. With
// fewer than two nodes the street is stored without edges.
int StreetGraph::addStreet(std::string name, RoadKind kind, std::vector<int> nodes, bool loop) {
  const int index = static_cast<int>(streets_.size());
  Street street{std::move(name), kind, std::move(nodes), {}, loop};
  const size_t n = street.nodes.size();
  const size_t count = n < 2 ? 0 : (loop ? n : n - 1);
  for (size_t k = 0; k < count; ++k) {
    StreetEdge e;
    e.a = street.nodes[k];
    e.b = street.nodes[(k + 1) % n];
    e.kind = kind;
    e.street = index;
    const int id = static_cast<int>(edges_.size());
    edges_.push_back(e);
    nodes_[e.a].edges.push_back(id);
    nodes_[e.b].edges.push_back(id);
    street.edges.push_back(id);
  }
  streets_.push_back(std::move(street));
  return index;
}

bl::Vec2 StreetGraph::direction(int edge) const {
  return bl::normalized(end(edge) - start(edge));
}

float StreetGraph::length(int edge) const {
  return bl::length(end(edge) - start(edge));
}

// Expects `node` to be one of the edge's ends; any other value yields a.
int StreetGraph::otherEnd(int edge, int node) const {
  const StreetEdge& e = edges_[edge];
  return e.a == node ? e.b : e.a;
}

// Returns the first match if several edges join the two nodes, in either direction.
int StreetGraph::findEdge(int a, int b) const {
  for (int e : nodes_[a].edges) {
    if (otherEnd(e, a) == b) return e;
  }
  return -1;
}

}  // namespace busline
