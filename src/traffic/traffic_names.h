#pragma once
// Tags, object names and physics layers the two traffic systems recognise
// each other, the bus and the city by. Spelled exactly as the scenes use them.

namespace busline {

inline constexpr const char* kPlayerBusTag = "Car";        // root of the player's bus
inline constexpr const char* kNodePathCarTag = "Vehicle";  // root of a node-path car
inline constexpr const char* kAiCarTag = "AIVehicle";      // root of an AI car (its own colliders)
inline constexpr const char* kAiPoolName = "AI";           // the root object every AI car sits under
inline constexpr const char* kCarFrontColliderName = "Car Front Collider";
inline constexpr const char* kStopVehicleMessage = "StopVehicle";

// Physics layers (the collision matrix between them is data: assets/settings/physics_layers.json).
inline constexpr int kTrafficSensorLayer = 9;  // the cars' sensors and front triggers, spawn points
inline constexpr int kBusTriggerLayer = 10;    // the bus's own trigger volumes (its crash trigger)
inline constexpr int kNodeDetectorLayer = 11;  // the collider of a node-path car that meets the nodes

}  // namespace busline
