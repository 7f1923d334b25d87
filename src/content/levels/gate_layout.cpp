#include "content/levels/gate_layout.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {

using bl::Vec2;

// The part of one lane the drive uses.
struct GateStretch {
  int lane = -1;
  float from = 0, to = 0;  // m along the lane
  float startsAt = 0;      // m driven when the stretch begins
  bool afterTurn = false;  // entered by turning at the junction behind it
  bool endsLeg = false;    // a waypoint or the goal is at its end
};

float alongGateLane(const LaneSegment& s, Vec2 p) {
  return std::clamp(bl::dot(p - s.start, s.direction), 0.0f, s.length());
}

bool gateTurnsInto(const LaneSegment& from, int lane) {
  for (size_t k = 0; k < from.next.size(); ++k) {
    if (from.next[k] == lane) return from.nextTurn[k] != Turn::Straight;
  }
  return false;
}

std::vector<GateStretch> gateStretchesOf(const LaneNetwork& lanes, const std::vector<LaneRoute>& legs) {
  std::vector<GateStretch> out;
  float driven = 0;
  for (const LaneRoute& leg : legs) {
    if (!leg.found || leg.lanes.empty() || leg.points.empty()) continue;
    for (size_t i = 0; i < leg.lanes.size(); ++i) {
      const int lane = leg.lanes[i];
      const LaneSegment& s = lanes.segment(lane);
      GateStretch st;
      st.lane = lane;
      st.from = i == 0 ? alongGateLane(s, leg.points.front()) : 0;
      st.to = i + 1 == leg.lanes.size() ? alongGateLane(s, leg.points.back()) : s.length();
      st.to = std::max(st.to, st.from);
      if (!out.empty()) {
        const GateStretch& before = out.back();
        const LaneSegment& b = lanes.segment(before.lane);
        if (before.lane == lane && i == 0) {
          // The next leg goes on along the lane the waypoint is on.
          driven += std::max(0.0f, st.from - before.to);
        } else {
          driven += bl::length(s.start + s.direction * st.from - (b.start + b.direction * before.to));
          st.afterTurn = before.lane != lane && gateTurnsInto(b, lane);
        }
      }
      st.startsAt = driven;
      driven += st.to - st.from;
      st.endsLeg = i + 1 == leg.lanes.size();
      out.push_back(st);
    }
  }
  return out;
}

GatePlace gateOnStretch(const LaneNetwork& lanes, const GateStretch& st, float along) {
  const LaneSegment& s = lanes.segment(st.lane);
  along = std::clamp(along, st.from, st.to);
  return {s.start + s.direction * along, s.heading, st.lane, st.startsAt + along - st.from};
}

// The place `distance` metres into the drive; inside a junction, the nearer lane end beside it, unless
// the far one lies past `latest`.
GatePlace gateAtDistance(const LaneNetwork& lanes, const std::vector<GateStretch>& stretches, float distance,
                         float latest) {
  constexpr float kClearOfJunction = 2;  // m
  size_t at = 0;
  for (size_t k = 0; k < stretches.size() && stretches[k].startsAt <= distance; ++k) at = k;
  const GateStretch& st = stretches[at];
  const float into = distance - st.startsAt;
  if (into <= st.to - st.from || at + 1 == stretches.size()) return gateOnStretch(lanes, st, st.from + into);
  const GateStretch& next = stretches[at + 1];
  const float pastEnd = distance - (st.startsAt + st.to - st.from);
  const float beforeNext = next.startsAt - distance;
  const GatePlace after = gateOnStretch(lanes, next, std::min(next.to, next.from + kClearOfJunction));
  if (beforeNext < pastEnd && after.distance <= latest) return after;
  return gateOnStretch(lanes, st, std::max(st.from, st.to - kClearOfJunction));
}

}  // namespace

std::vector<GatePlace> layGates(const LaneNetwork& lanes, const std::vector<LaneRoute>& legs,
                                const GateSpacing& spacing) {
  const std::vector<GateStretch> stretches = gateStretchesOf(lanes, legs);
  if (stretches.empty()) return {};

  // The gates the road asks for: after each turn, at each waypoint, before the goal.
  std::vector<GatePlace> wanted;
  auto want = [&](GatePlace g, GateReason reason, bool replaces) {
    g.reason = reason;
    if (!wanted.empty() && g.distance - wanted.back().distance < spacing.merge) {
      if (!replaces) return;
      wanted.pop_back();
    }
    wanted.push_back(g);
  };
  for (size_t k = 0; k < stretches.size(); ++k) {
    const GateStretch& st = stretches[k];
    const bool last = k + 1 == stretches.size();
    if (st.afterTurn) {
      want(gateOnStretch(lanes, st, st.from + std::min(spacing.afterTurn, (st.to - st.from) * 0.5f)),
           GateReason::Turn, false);
    }
    if (st.endsLeg && !last) want(gateOnStretch(lanes, st, st.to), GateReason::Waypoint, true);
    if (last) want(gateOnStretch(lanes, st, st.to - spacing.beforeGoal), GateReason::Goal, true);
  }

  // Between them, evenly: at most `most` apart; over `most`, the parts are longer than `most` / 2.
  // A gate moved off a junction makes the rest share the distance left.
  std::vector<GatePlace> gates;
  float previous = 0;
  for (const GatePlace& g : wanted) {
    while (g.distance - previous > spacing.most) {
      const float parts = std::ceil((g.distance - previous) / spacing.most);
      const GatePlace between = gateAtDistance(lanes, stretches, previous + (g.distance - previous) / parts,
                                               previous + spacing.most);
      if (between.distance <= previous) break;  // no lane end to stand on: the gap stays
      gates.push_back(between);
      previous = between.distance;
    }
    gates.push_back(g);
    previous = g.distance;
  }
  return gates;
}

}  // namespace busline
