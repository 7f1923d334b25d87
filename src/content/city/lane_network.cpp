/*
 * Turns the street graph into one-way lane segments and links them into a graph that cars can
 * follow. The passes of `build` depend on each other: setbacks and lane counts come first, then
 * segments trimmed by those setbacks, then links across each node, then a fallback for lanes left
 * without a way in or out. The straight-on lane is chosen last, because it is picked from the
 * links already made. Segments refer to one another by index, and `find` works that index out from
 * the order in which they were appended.
 */
#include "content/city/lane_network.h"

#include <algorithm>
#include <cmath>

#include "content/city/city_geometry.h"

namespace busline {

using bl::Vec2;

namespace {

constexpr float kCornerRadius = 4.0f;   // m, kerb radius at junction corners
constexpr float kBendSetback = 6.0f;    // m, lanes round a bend cut the corner from this far out
constexpr float kStraightTurn = 35.0f;  // deg, turns below this count as going straight on
constexpr float kUTurn = 150.0f;        // deg, turns above this are not offered at junctions

// Direction of the edge leaving `node`.
Vec2 outward(const StreetGraph& g, int edge, int node) {
  return g.edge(edge).a == node ? g.direction(edge) : -g.direction(edge);
}

// Distance along `edge` from the node at which its lanes stop, far enough back to clear the widest
// crossing road plus the kerb radius. Where two roads with a 3.5 m carriage half-width cross at
// right angles, s is 1 and c is 0, so the result is 3.5 + 4 = 7.5 m. If the crossing road's
// half-width is 8 m, it is 12 m. A dead end needs no setback.
float junctionSetback(const StreetGraph& g, int node, int edge) {
  const StreetNode& n = g.node(node);
  if (n.edges.size() <= 1) return 0.0f;
  if (n.edges.size() == 2) return kBendSetback;
  const Vec2 u = outward(g, edge, node);
  const float own = g.profile(edge).carriageHalfWidth();
  float best = 0.0f;
  for (int other : n.edges) {
    if (other == edge) continue;
    const Vec2 v = outward(g, other, node);
    const float angle = bl::angle(u, v);
    if (angle > kUTurn) continue;  // the same road carrying on across the junction
    // The floor of 0.35 only takes effect when roads meet at less than about 20 degrees; without
    // it the division would push the setback towards infinity as they become parallel.
    const float s = std::max(std::sin(angle * bl::kDeg2Rad), 0.35f);
    const float c = std::fabs(std::cos(angle * bl::kDeg2Rad));
    best = std::max(best, (g.profile(other).carriageHalfWidth() + own * c) / s);
  }
  return best + kCornerRadius;
}

}  // namespace

// Pure arithmetic on the append order: with a first segment of 10 and two lanes per direction,
// backward lane 1 is 10 + 2 + 1 = 13. Only `lane` is range-checked, so `edge` must be a valid
// index.
int LaneNetwork::find(int edge, bool forward, int lane) const {
  const int lanes = lanesOfEdge_[edge];
  if (lane < 0 || lane >= lanes) return -1;
  return firstOfEdge_[edge] + (forward ? 0 : lanes) + lane;
}

// Gives 0 for an edge that does not touch the node.
float LaneNetwork::setback(int node, int edge) const {
  for (const auto& [e, distance] : setbacks_[node]) {
    if (e == edge) return distance;
  }
  return 0.0f;
}

LaneNetwork LaneNetwork::build(const StreetGraph& g) {
  LaneNetwork net;
  net.setbacks_.resize(g.nodes().size());
  for (size_t n = 0; n < g.nodes().size(); ++n) {
    for (int e : g.node(static_cast<int>(n)).edges) {
      net.setbacks_[n].push_back({e, junctionSetback(g, static_cast<int>(n), e)});
    }
  }
  for (size_t e = 0; e < g.edges().size(); ++e) {
    net.lanesOfEdge_.push_back(g.profile(static_cast<int>(e)).lanesPerDirection);
  }

  for (size_t e = 0; e < g.edges().size(); ++e) {
    const int edge = static_cast<int>(e);
    net.firstOfEdge_.push_back(static_cast<int>(net.segments_.size()));
    const RoadProfile& p = g.profile(edge);
    // Forward lanes must be appended before backward ones, each from the kerb lane upwards, or
    // `find` would return the wrong segments.
    for (int forward = 1; forward >= 0; --forward) {
      const int from = forward ? g.edge(edge).a : g.edge(edge).b;
      const int to = g.otherEnd(edge, from);
      const Vec2 a = g.node(from).position, b = g.node(to).position;
      const Vec2 u = bl::normalized(b - a);
      for (int lane = 0; lane < p.lanesPerDirection; ++lane) {
        LaneSegment s;
        s.edge = edge;
        s.forward = forward != 0;
        s.lane = lane;
        s.fromNode = from;
        s.toNode = to;
        s.direction = u;
        s.heading = headingOf(u);
        // Here u points along the direction of travel, not from a to b, so the same positive
        // offset puts both directions on their own right-hand side.
        const Vec2 side = rightOf(u) * p.laneOffset(lane);
        s.start = a + u * net.setback(from, edge) + side;
        s.end = b - u * net.setback(to, edge) + side;
        net.segments_.push_back(s);
      }
    }
  }

  // Records a move once, keeping `next` and `nextTurn` in step and mirroring it in `previous`. It
  // runs only after all segments exist, so the reference into `segments_` cannot be invalidated by
  // growth.
  auto link = [&](int from, int to, Turn turn) {
    LaneSegment& s = net.segments_[from];
    if (std::find(s.next.begin(), s.next.end(), to) != s.next.end()) return;
    s.next.push_back(to);
    s.nextTurn.push_back(turn);
    net.segments_[to].previous.push_back(from);
  };

  for (size_t n = 0; n < g.nodes().size(); ++n) {
    const int node = static_cast<int>(n);
    const auto& edges = g.node(node).edges;
    // With just two edges there is nothing to choose between, so every lane carries on as Straight
    // however sharp the angle.
    const bool bend = edges.size() == 2;
    for (int inEdge : edges) {
      const bool inForward = g.edge(inEdge).b == node;
      const int inLanes = g.profile(inEdge).lanesPerDirection;
      const float inHeading = net.segment(net.find(inEdge, inForward, 0)).heading;
      for (int outEdge : edges) {
        // A dead end is the exception: its one edge is also the only way out, so the car may turn
        // back there, and the U-turn test below lets it through for the same reason.
        if (outEdge == inEdge && edges.size() > 1) continue;
        const bool outForward = g.edge(outEdge).a == node;
        const int outLanes = g.profile(outEdge).lanesPerDirection;
        const float turn = bl::deltaAngle(inHeading, net.segment(net.find(outEdge, outForward, 0)).heading);
        if (!bend && std::fabs(turn) > kUTurn && edges.size() > 1) continue;
        if (bend || std::fabs(turn) <= kStraightTurn) {
          for (int l = 0; l < inLanes; ++l) {
            const int from = net.find(inEdge, inForward, l);
            // Lanes keep their number where they can. Two lanes into one both lead to lane 0; one
            // lane into two leads to lane 0 here and to lane 1 through the loop below, so the
            // added lane is reachable.
            link(from, net.find(outEdge, outForward, std::min(l, outLanes - 1)), Turn::Straight);
            if (l == inLanes - 1) {
              for (int extra = inLanes; extra < outLanes; ++extra) {
                link(from, net.find(outEdge, outForward, extra), Turn::Straight);
              }
            }
          }
        } else if (turn > 0) {
          link(net.find(inEdge, inForward, 0), net.find(outEdge, outForward, 0), Turn::Right);
        } else {
          link(net.find(inEdge, inForward, inLanes - 1), net.find(outEdge, outForward, outLanes - 1),
               Turn::Left);
        }
      }
    }
  }

  // Every lane must lead somewhere and be reachable; the rules above cover every junction
  // the layout makes, and this keeps odd angles from leaving a lane stranded.
  for (size_t i = 0; i < net.segments_.size(); ++i) {
    LaneSegment& s = net.segments_[i];
    // Finds the lane of another edge that leaves (or arrives at) the node with the smallest change
    // of heading, or -1 if there is none. Lanes of one edge and direction share a heading, and the
    // strict comparison keeps the first, which is the kerb lane.
    auto bestAt = [&](int node, bool leaving) {
      int best = -1;
      float bestTurn = 1e9f;
      for (size_t j = 0; j < net.segments_.size(); ++j) {
        const LaneSegment& o = net.segments_[j];
        if (o.edge == s.edge) continue;
        if ((leaving ? o.fromNode : o.toNode) != node) continue;
        const float t =
            std::fabs(bl::deltaAngle(leaving ? s.heading : o.heading, leaving ? o.heading : s.heading));
        if (t < bestTurn) bestTurn = t, best = static_cast<int>(j);
      }
      return best;
    };
    if (s.next.empty()) {
      const int to = bestAt(s.toNode, true);
      if (to >= 0) link(static_cast<int>(i), to, Turn::Straight);
    }
    if (net.segments_[i].previous.empty()) {
      const int from = bestAt(net.segments_[i].fromNode, false);
      if (from >= 0) link(from, static_cast<int>(i), Turn::Straight);
    }
  }

  // The straight-on lane along the same street.
  for (LaneSegment& s : net.segments_) {
    const Street& street = g.streets()[g.edge(s.edge).street];
    const auto& se = street.edges;
    const auto it = std::find(se.begin(), se.end(), s.edge);
    const int k = static_cast<int>(it - se.begin());
    const int count = static_cast<int>(se.size());
    int nextEdge = -1;
    // Edges are stored in order along the street, so forward lanes look one ahead and backward
    // lanes one behind. On a loop of four edges, forward from 3 wraps to 0 and backward from 0
    // wraps to 3.
    if (s.forward && (k + 1 < count || street.loop)) nextEdge = se[(k + 1) % count];
    if (!s.forward && (k > 0 || street.loop)) nextEdge = se[(k - 1 + count) % count];
    if (nextEdge < 0 || nextEdge == s.edge) continue;
    const int candidate = net.find(nextEdge, g.edge(nextEdge).a == s.toNode, s.lane);
    // Accepted only if the junction pass already linked it, so `straight` is always one of `next`;
    // otherwise it stays -1.
    if (candidate >= 0 && std::find(s.next.begin(), s.next.end(), candidate) != s.next.end())
      s.straight = candidate;
  }
  return net;
}

}  // namespace busline
