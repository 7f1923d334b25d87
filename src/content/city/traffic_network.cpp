/*
 * Turns lanes into waypoints and then groups the waypoints for the two kinds of traffic. build
 * first lays the nodes of every lane, then links lane ends across junctions, then walks each
 * street's lanes in driving order and cuts them into pieces with chunk. chooseSpawnPaths comes
 * last, as it compares all the finished AI paths. Nodes refer to each other by index into nodes_,
 * so the order in which they are added must not be disturbed afterwards.
 */
#include "content/city/traffic_network.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_geometry.h"

namespace busline {

using bl::Vec2;

namespace {

// Headings are degrees clockwise from north and must not be negative, or the index would fall
// below zero. The modulo wraps the top of the range: 350 rounds to 4 quarter turns, which becomes
// 0, northbound.
const char* boundName(float heading) {
  const int octant = static_cast<int>(std::lround(heading / 90.0f)) % 4;
  static const char* const kNames[] = {"northbound", "eastbound", "southbound", "westbound"};
  return kNames[octant];
}

// The lanes of one street in one direction and lane position, in driving order.
struct LaneRun {
  std::string name;
  std::vector<int> lanes;
  bool loop = false;
};

// Gives the forward lanes first, then the backward ones, and build relies on that order for a
// street's entry point. Backward runs read the edges from the end: {4, 7, 9} is driven as 9, 7, 4.
// The street must have at least one edge, since the heading is taken from the first lane.
std::vector<LaneRun> runsOfStreet(const StreetGraph& g, const LaneNetwork& lanes, int streetIndex) {
  const Street& s = g.streets()[streetIndex];
  std::vector<LaneRun> runs;
  const int laneCount = roadProfile(s.kind).lanesPerDirection;
  for (int forward = 1; forward >= 0; --forward) {
    for (int lane = 0; lane < laneCount; ++lane) {
      LaneRun run;
      run.loop = s.loop;
      for (size_t k = 0; k < s.edges.size(); ++k) {
        const int e = forward ? s.edges[k] : s.edges[s.edges.size() - 1 - k];
        // Street edges run in street order, so the street's direction is each edge's forward direction.
        run.lanes.push_back(lanes.find(e, forward != 0, lane));
      }
      const float heading = lanes.segment(run.lanes.front()).heading;
      run.name = s.name + " " + (s.loop ? (forward ? "clockwise" : "anticlockwise") : boundName(heading)) +
                 " lane " + std::to_string(lane + 1);
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

// Splits a run's nodes into consecutive pieces of about `length` metres, each of at least `minNodes`.
std::vector<std::vector<int>> chunk(const std::vector<TrafficNode>& nodes, const std::vector<int>& order,
                                    float length, size_t minNodes) {
  std::vector<std::vector<int>> out;
  std::vector<int> current;
  float run = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    if (!current.empty()) run += bl::length(nodes[order[k]].position - nodes[current.back()].position);
    current.push_back(order[k]);
    // A piece closes only if enough nodes remain for another. With nodes 30 m apart, a length of
    // 1200 and a minimum of 3, the first piece can close at its 41st node; a run of 43 nodes would
    // leave just 2, so it stays whole. A run shorter than the minimum still comes back as one
    // piece.
    if (run >= length && current.size() >= minNodes && order.size() - k - 1 >= minNodes) {
      out.push_back(std::move(current));
      current.clear();
      run = 0;
    }
  }
  if (!current.empty()) {
    if (current.size() < minNodes && !out.empty()) {
      out.back().insert(out.back().end(), current.begin(), current.end());
    } else {
      out.push_back(std::move(current));
    }
  }
  return out;
}

}  // namespace

// Picks paths by farthest-point selection: start with the one that has the most nodes, then keep
// adding the path whose middle node is farthest from its closest chosen one. With middles at 0,
// 100 and 300 m and the first at 0, the next is 300, then 100.
void TrafficNetwork::chooseSpawnPaths(int wanted) {
  const int count = static_cast<int>(aiPaths_.size());
  if (wanted <= 0 || count == 0) return;
  auto middle = [&](int p) {
    const auto& ids = aiPaths_[p].nodes;
    return nodes_[ids[ids.size() / 2]].position;
  };
  int first = 0;
  for (int p = 1; p < count; ++p) {
    if (aiPaths_[p].nodes.size() > aiPaths_[first].nodes.size()) first = p;
  }
  std::vector<float> nearest(count, 1e30f);
  int pick = first;
  for (int chosen = 0; chosen < std::min(wanted, count); ++chosen) {
    aiPaths_[pick].spawn = true;
    int farthest = -1;
    for (int p = 0; p < count; ++p) {
      // `nearest` carries over between rounds, so only the newest pick has to be compared. Squared
      // distances rank the same as plain ones.
      nearest[p] = std::min(nearest[p], bl::sqrLength(middle(p) - middle(pick)));
      if (!aiPaths_[p].spawn && (farthest < 0 || nearest[p] > nearest[farthest])) farthest = p;
    }
    if (farthest < 0) break;
    pick = farthest;
  }
}

std::vector<int> TrafficNetwork::successors(int node) const {
  std::vector<int> out;
  const TrafficNode& n = nodes_[node];
  if (n.next >= 0) out.push_back(n.next);
  out.insert(out.end(), n.branches.begin(), n.branches.end());
  return out;
}

TrafficNetwork TrafficNetwork::build(const StreetGraph& g, const LaneNetwork& lanes,
                                     const TrafficSpacing& spacing) {
  TrafficNetwork net;
  const auto& segments = lanes.segments();
  net.laneNodes_.resize(segments.size());
  for (size_t s = 0; s < segments.size(); ++s) {
    const LaneSegment& seg = segments[s];
    const float len = seg.length();
    // 100 m at a spacing of 30 gives 4 gaps and 5 nodes, 25 m apart. The minimum of 3 means even a
    // street with one short edge has enough nodes for an AI path.
    const int count = std::max(3, static_cast<int>(std::ceil(len / spacing.nodeSpacing)) + 1);
    for (int k = 0; k < count; ++k) {
      const Vec2 p =
          seg.start + (seg.end - seg.start) * (static_cast<float>(k) / static_cast<float>(count - 1));
      TrafficNode node;
      node.position = {p.x, kRoadHeight, p.y};
      node.heading = seg.heading;
      node.lane = static_cast<int>(s);
      node.atStopLine = k == count - 1;
      net.laneNodes_[s].push_back(static_cast<int>(net.nodes_.size()));
      net.nodes_.push_back(node);
    }
    const auto& ids = net.laneNodes_[s];
    for (size_t k = 0; k + 1 < ids.size(); ++k) net.nodes_[ids[k]].next = ids[k + 1];
  }
  // Across junctions: straight on first, then the other moves by how little they turn.
  for (size_t s = 0; s < segments.size(); ++s) {
    const LaneSegment& seg = segments[s];
    std::vector<int> targets = seg.next;
    std::stable_sort(targets.begin(), targets.end(), [&](int x, int y) {
      auto rank = [&](int t) {
        // -1 sorts ahead of any turn, as those are 0 or more. If no target is the straight one,
        // the gentlest turn becomes the main successor; with no targets at all, next stays -1.
        if (t == seg.straight) return -1.0f;
        return std::fabs(bl::deltaAngle(seg.heading, segments[t].heading));
      };
      return rank(x) < rank(y);
    });
    TrafficNode& last = net.nodes_[net.laneNodes_[s].back()];
    for (size_t k = 0; k < targets.size(); ++k) {
      const int first = net.laneNodes_[targets[k]].front();
      if (k == 0) {
        last.next = first;
      } else {
        last.branches.push_back(first);
      }
    }
  }

  for (size_t st = 0; st < g.streets().size(); ++st) {
    NodePath path;
    path.name = g.streets()[st].name;
    for (const LaneRun& run : runsOfStreet(g, lanes, static_cast<int>(st))) {
      std::vector<int> order;
      for (int lane : run.lanes) {
        const auto& ids = net.laneNodes_[lane];
        order.insert(order.end(), ids.begin(), ids.end());
      }
      // The same node order is cut twice, since the AI paths and the spawn groups have their own
      // lengths and minimum sizes.
      const auto pieces = chunk(net.nodes_, order, spacing.aiPathLength, kMinAiPathNodes);
      for (size_t k = 0; k < pieces.size(); ++k) {
        net.aiPaths_.push_back(
            {run.name + (pieces.size() > 1 ? " part " + std::to_string(k + 1) : ""), pieces[k]});
      }
      NodePathLane lane;
      lane.name = run.name;
      lane.groups = chunk(net.nodes_, order, spacing.trafficGroupLength, 2);
      path.lanes.push_back(std::move(lane));
    }
    // Every lane has at least three nodes, so the first node's next is the second node of the same
    // lane.
    const TrafficNode& first = net.nodes_[path.lanes.front().groups.front().front()];
    path.entryPosition = first.position;
    path.entryHeading = first.heading;
    path.entryNext = first.next;
    net.nodePaths_.push_back(std::move(path));
  }
  net.chooseSpawnPaths(spacing.aiSpawnPaths);
  return net;
}

}  // namespace busline
