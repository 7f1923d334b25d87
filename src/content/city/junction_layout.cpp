/*
 * Turns the street graph into junction records: for each node with at least three roads it decides
 * on lights, then lays out one approach per road from the lane setback and the road profile.
 * Random is drawn once per junction in node order, so the same seed and graph give the same
 * lights.
 */
#include "content/city/junction_layout.h"

#include <algorithm>

#include "content/city/city_geometry.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kPoleFromKerb = 0.8f;        // m
constexpr float kPoleBeforeStopLine = 1.0f;  // m
constexpr float kStreetSignalShare = 0.3f;   // share of plain four-way street crossings with lights

// An avenue or ring always gets lights, even where an alley joins it. Otherwise an alley or
// country road rules them out, and plain streets need four roads and a lucky draw.
bool wantsSignals(const StreetGraph& g, int node, bl::Random& random) {
  bool major = false, minor = false;
  for (int e : g.node(node).edges) {
    const RoadKind k = g.edge(e).kind;
    major |= k == RoadKind::Avenue || k == RoadKind::Ring;
    minor |= k == RoadKind::Alley || k == RoadKind::Country;
  }
  // Always draw, so that the choice at one junction does not shift the draws of the next.
  const bool lucky = random.value() < kStreetSignalShare;
  if (minor && !major) return false;
  return major || (g.degree(node) >= 4 && lucky);
}

}  // namespace

std::vector<Junction> buildJunctions(const StreetGraph& g, const LaneNetwork& lanes, bl::Random& random) {
  std::vector<Junction> out;
  for (size_t n = 0; n < g.nodes().size(); ++n) {
    const int node = static_cast<int>(n);
    // Skipped nodes make an index into the result differ from the node id; use Junction::node.
    if (g.degree(node) < 3) continue;
    Junction j;
    j.node = node;
    j.center = g.node(node).position;
    j.signalled = wantsSignals(g, node, random);
    for (int e : g.node(node).edges) {
      const bool inForward = g.edge(e).b == node;
      const RoadProfile& p = g.profile(e);
      JunctionApproach a;
      a.edge = e;
      const Vec2 u = inForward ? g.direction(e) : -g.direction(e);
      a.heading = headingOf(u);
      const Vec2 r = rightOf(u);
      const float setback = lanes.setback(node, e);
      // On the road's centre line, level with the stop line. With inner 1 and outer 8, the line's
      // middle is 4.5 m to the right and its half width 3.5 m.
      const Vec2 base = j.center - u * setback;
      const float inner = p.median * 0.5f, outer = p.carriageHalfWidth();
      a.stopLineCenter = base + r * ((inner + outer) * 0.5f);
      a.stopLineHalfWidth = (outer - inner) * 0.5f;
      for (int l = 0; l < p.lanesPerDirection; ++l) a.lanes.push_back(lanes.find(e, inForward, l));
      a.pole = base + r * (outer + kPoleFromKerb) - u * kPoleBeforeStopLine;
      // Half the depth back, so the box's front face lies on the stop line.
      const Vec2 boxCenter = a.stopLineCenter - u * (kSignalTriggerDepth * 0.5f);
      a.trigger.center = {boxCenter.x, kRoadHeight + kSignalTriggerHeight * 0.5f, boxCenter.y};
      a.trigger.size = {outer - inner, kSignalTriggerHeight, kSignalTriggerDepth};
      a.trigger.heading = a.heading;
      j.radius = std::max(j.radius, setback);
      j.approaches.push_back(a);
    }
    // Sort by the direction the approach comes from, clockwise from north.
    std::sort(
        j.approaches.begin(), j.approaches.end(), [](const JunctionApproach& x, const JunctionApproach& y) {
          // Headings point into the junction, so they are reversed: traffic from the north travels
          // at 180 and sorts as 0.
          const float hx = headingOf(-headingVector(x.heading)), hy = headingOf(-headingVector(y.heading));
          return hx < hy;
        });
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace busline
