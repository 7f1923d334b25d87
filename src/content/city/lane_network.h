#pragma once
// One-way lanes between junctions, and the moves a car may make from one lane
// into another across a junction. Traffic keeps to the right, turns right from
// the kerb lane and left from the lane next to the centre line.
#include <utility>
#include <vector>

#include "content/city/street_graph.h"

namespace busline {

enum class Turn { Straight, Right, Left };

struct LaneSegment {
  int edge = -1;
  bool forward = true;  // travels the edge from a to b
  int lane = 0;         // 0 is the kerb lane
  int fromNode = -1, toNode = -1;
  bl::Vec2 start, end;         // m, on the lane's centre line, clear of the junctions at either end
  bl::Vec2 direction;          // unit
  float heading = 0;           // deg
  std::vector<int> next;       // lanes reachable across the junction at toNode
  std::vector<Turn> nextTurn;  // how each of `next` is reached
  std::vector<int> previous;
  int straight = -1;  // the lane that carries on along the same street, if any

  float length() const { return bl::length(end - start); }
};

class LaneNetwork {
 public:
  static LaneNetwork build(const StreetGraph& graph);

  const std::vector<LaneSegment>& segments() const { return segments_; }
  const LaneSegment& segment(int i) const { return segments_[i]; }
  // -1 when the edge has no such lane.
  int find(int edge, bool forward, int lane) const;
  // How far from the node the lanes of the edge stop, to keep the junction clear (m).
  float setback(int node, int edge) const;

 private:
  std::vector<LaneSegment> segments_;
  std::vector<int> firstOfEdge_;  // segments of edge e start at firstOfEdge_[e]: forward lanes, then backward
  std::vector<int> lanesOfEdge_;  // per direction
  std::vector<std::vector<std::pair<int, float>>> setbacks_;  // per node: (edge, setback)
};

}  // namespace busline
