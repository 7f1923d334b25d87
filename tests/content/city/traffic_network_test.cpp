// The waypoint networks of both kinds of traffic, on every parameter set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "city_test_support.h"

namespace busline {
namespace {

using testing::CityTest;
using testing::Failures;
using testing::where;

// Checks the traffic network first as a graph, then against the lanes it follows, and last as the
// two sets of paths it is divided into. Nodes are known by their index in nodes(), which the
// links, paths and groups all store. The path tests count how often each index turns up and
// compare neighbours with the node's next link. plan() drops the height of a world position,
// turning x and z into plan x and y, so that nodes can be measured against streets and lanes.
bl::Vec2 plan(bl::Vec3 p) {
  return {p.x, p.z};
}

TEST_P(CityTest, TrafficNodesLeadOnAndEveryNodeIsReachable) {
  const TrafficNetwork& t = city().traffic;
  const size_t n = t.nodes().size();
  std::vector<std::vector<int>> back(n);
  Failures f;
  for (size_t k = 0; k < n; ++k) {
    const auto next = t.successors(static_cast<int>(k));
    if (next.empty()) f.add("dead end at " + where(plan(t.nodes()[k].position)));
    // Turning each link round here lets the second search below follow the links against the
    // direction of travel.
    for (int s : next) back[s].push_back(static_cast<int>(k));
  }
  EXPECT_TRUE(f.empty()) << f.report();
  // Strongly connected: every node reaches node 0 and node 0 reaches every node.
  for (bool backwards : {false, true}) {
    std::vector<bool> seen(n, false);
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      for (int s : backwards ? back[k] : t.successors(k)) {
        // Nodes are marked when pushed, so each goes on the stack once and the search ends despite
        // loops.
        if (!seen[s]) seen[s] = true, stack.push_back(s);
      }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0)
        << (backwards ? "nodes that never reach node 0" : "nodes node 0 never reaches");
  }
}

TEST_P(CityTest, EverySuccessorIsAheadInTheRightHandLane) {
  const CityModel& m = city();
  const TrafficNetwork& t = m.traffic;
  const StreetGraph& g = m.graph();
  Failures f;
  for (size_t k = 0; k < t.nodes().size(); ++k) {
    const TrafficNode& node = t.nodes()[k];
    const LaneSegment& lane = m.lanes.segment(node.lane);
    const bl::Vec2 p = plan(node.position);
    const float side = bl::dot(p - g.node(lane.fromNode).position, rightOf(lane.direction));
    if (std::fabs(side - g.profile(lane.edge).laneOffset(lane.lane)) > 0.01f)
      f.add("node off its lane at " + where(p));
    // Headings wrap, so a plain subtraction would put 359.995 and 0 almost a full circle apart.
    if (std::fabs(bl::deltaAngle(node.heading, lane.heading)) > 0.01f)
      f.add("node facing off its lane at " + where(p));
    for (int s : t.successors(static_cast<int>(k))) {
      const bl::Vec2 d = plan(t.nodes()[s].position) - p;
      // This holds for turns as well: a successor round a corner must still lie more than half a
      // metre further along the lane being left.
      if (bl::dot(d, lane.direction) <= 0.5f) f.add("successor not ahead at " + where(p));
      if (bl::length(d) > m.params.nodeSpacing + 60) f.add("successor too far at " + where(p));
    }
    // At a bend, where only two edges meet, there is one way on and nothing to branch to.
    if (!node.branches.empty() && g.degree(lane.toNode) < 3)
      f.add("branching away from a junction at " + where(p));
    // The last node of a lane links to every lane the junction lets it turn into.
    if (node.atStopLine && t.successors(static_cast<int>(k)).size() != lane.next.size()) {
      f.add("junction links missing at " + where(p));
    }
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, AiPathsHoldEveryNodeOnceInDrivingOrder) {
  const CityModel& m = city();
  const TrafficNetwork& t = m.traffic;
  std::vector<int> uses(t.nodes().size(), 0);
  Failures f;
  int spawning = 0;
  for (const AiNodePath& p : t.aiPaths()) {
    spawning += p.spawn;
    if (p.nodes.size() < static_cast<size_t>(kMinAiPathNodes)) f.add(p.name + " has fewer than three nodes");
    for (size_t k = 0; k < p.nodes.size(); ++k) {
      ++uses[p.nodes[k]];
      // The last node is left out because its next link leads out of the path.
      if (k + 1 < p.nodes.size() && t.nodes()[p.nodes[k]].next != p.nodes[k + 1])
        f.add(p.name + " skips a link");
    }
  }
  for (size_t k = 0; k < uses.size(); ++k) {
    // A count of 0 is a node left out, and 2 or more is one that is shared or repeated.
    if (uses[k] != 1)
      f.add("node in " + std::to_string(uses[k]) + " AI paths at " + where(plan(t.nodes()[k].position)));
  }
  // With 10 spawn paths asked for and only 6 paths in the city, 6 must spawn.
  EXPECT_EQ(spawning, std::min<int>(m.params.aiSpawnPaths, static_cast<int>(t.aiPaths().size())));
  EXPECT_TRUE(f.empty()) << f.report();
}

TEST_P(CityTest, NodePathGroupsHoldEveryNodeOnce) {
  const TrafficNetwork& t = city().traffic;
  std::vector<int> uses(t.nodes().size(), 0);
  Failures f;
  for (const NodePath& p : t.nodePaths()) {
    // front() on an empty list is undefined, so the test has to stop here.
    ASSERT_FALSE(p.lanes.empty()) << p.name;
    const auto& first = p.lanes.front().groups.front();
    // The entry shares the first node's link: for a first group of 7, 8, 9 entryNext must be 8,
    // not 7.
    if (p.entryNext != t.nodes()[first.front()].next)
      f.add(p.name + ": entry does not lead into its first lane");
    for (const NodePathLane& lane : p.lanes) {
      for (const auto& group : lane.groups) {
        if (group.size() < 2) f.add(lane.name + " has a group of one node");
        for (size_t k = 0; k < group.size(); ++k) {
          ++uses[group[k]];
          // Links are checked inside a group only, so a lane may be split between groups at any
          // node.
          if (k + 1 < group.size() && t.nodes()[group[k]].next != group[k + 1])
            f.add(lane.name + " skips a link");
        }
      }
    }
  }
  for (size_t k = 0; k < uses.size(); ++k) {
    if (uses[k] != 1)
      f.add("node in " + std::to_string(uses[k]) + " groups at " + where(plan(t.nodes()[k].position)));
  }
  EXPECT_TRUE(f.empty()) << f.report();
}

}  // namespace
}  // namespace busline
