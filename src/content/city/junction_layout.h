#pragma once
// Where each junction's stop lines and traffic lights go. Every approach of a
// signalled junction gets one light: a pole on the right-hand kerb before the
// stop line, and a trigger box over the incoming lanes behind the stop line,
// which both kinds of traffic light use to hold cars.
#include <vector>

#include "content/city/lane_network.h"
#include "platform/math/random.h"

namespace busline {

struct SignalBox {
  bl::Vec3 center;    // m
  bl::Vec3 size;      // m: across the lanes, height, along the lanes
  float heading = 0;  // deg, the incoming traffic's direction
};

struct JunctionApproach {
  int edge = -1;
  float heading = 0;            // deg, travel direction of the incoming lanes
  bl::Vec2 stopLineCenter;      // m, middle of the stop line across the incoming lanes
  float stopLineHalfWidth = 0;  // m
  std::vector<int> lanes;       // incoming lane segments, kerb lane first
  bl::Vec2 pole;                // m, signal pole on the right-hand kerb
  SignalBox trigger;            // where waiting cars are held
};

struct Junction {
  int node = -1;
  bl::Vec2 center;
  float radius = 0;  // m, from the centre to the farthest stop line
  bool signalled = false;
  // Clockwise seen from above, starting from the approach from the north; the
  // lights of a junction take their green turns in this order.
  std::vector<JunctionApproach> approaches;
};

// Junctions are the nodes where three or more roads meet; bends are not junctions.
std::vector<Junction> buildJunctions(const StreetGraph& graph, const LaneNetwork& lanes, bl::Random& random);

inline constexpr float kSignalTriggerDepth = 6.0f;   // m, behind the stop line
inline constexpr float kSignalTriggerHeight = 3.0f;  // m

}  // namespace busline
