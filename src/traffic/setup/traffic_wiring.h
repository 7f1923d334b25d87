#pragma once
// The pieces of the traffic set-up, each wiring one part of the city's traffic
// objects (see traffic_setup.h).
#include "content/city/city_info.h"
#include "platform/core/object.h"

namespace busline {

struct SignalTiming {
  float nodePathGreen = 12;  // s
  float aiTurn = 30;         // s
  float aiAmber = 2;         // s
};

// ESNodeManager links on every AI node, ESNodeSystem on every node set.
void wireAiNetwork(const CityInfo& city);
// One ESTrafficLghtCtrl per light, a TrafficManager per pair of opposite approaches and an
// ESTrafficControlPoint per junction, the last two under `holder`.
void wireAiSignals(const CityInfo& city, bl::Object& holder, const SignalTiming& timing);
// TrafficPathNode links on every node-path node and single-lane entry.
void wireNodePaths(const CityInfo& city);
// A TrafficLightScript on every light, the lights of a junction taking turns; with
// `followAiLights` each keeps to the AI light on its pole instead (mixed traffic).
void wireNodePathSignals(const CityInfo& city, const SignalTiming& timing, bool followAiLights);

}  // namespace busline
