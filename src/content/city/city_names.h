#pragma once
// The tags, names and layers other parts of the game look the city's objects up by.
// They are spelled exactly as those parts expect.

namespace busline {

inline constexpr const char* kCityTag = "City";  // buildings, ground, roads: bumping them never fails a level
inline constexpr const char* kHarmlessTag = "CarIgnoreObjects";  // street furniture the bus may touch
inline constexpr const char* kTrafficLightTag = "TrafficLight";  // signal trigger volumes and poles
inline constexpr const char* kAnimalTag = "Animal";  // the collider of an animal (its parent is the animal)
inline constexpr const char* kRoughRoadTag =
    "RoughRoad";  // cobbles: the driving camera shakes on this ground
inline constexpr const char* kPathNodesTag =
    "Path Nodes";  // one street's node paths for the node-path traffic
inline constexpr const char* kTrafficNodeTag = "Traffic Node";
inline constexpr const char* kStraightPathNodeTag = "Straight Path Node";  // first node after a junction
inline constexpr const char* kDeciderNodeName = "Decider Node";  // a node that picks one of several branches
inline constexpr const char* kAiNodeTag = "Nodes";               // a node of the AI network
inline constexpr const char* kWaterName = "Water";               // entering it drowns the bus

// Physics layer of the node-path traffic's node triggers: only the node-path cars
// should collide with it, so the bus never enters a node.
inline constexpr int kTrafficNodeLayer = 8;

}  // namespace busline
