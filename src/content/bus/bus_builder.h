#pragma once
// Fills a bus object from its parameters: the meshes, the rigid body on four
// wheel colliders, the drive model and everything the game looks up on a bus.
//
// The root gets the tag "Car". Children (looked up by name elsewhere):
//   "Busbody" (paint and the body collider), "Glass", "Windscreen", "Headlights",
//   "Door" (turns about its local y to open), "Steer" (steering wheel, turns about
//   its local z with the driver's steering), "Cab" (dashboard and pillars), "Mirrors"
//   and "MirrorGlass" (the door mirrors), "InsideMirror" with its camera "MirrorView",
//   "DriverSeat" (where the cab view's camera sits), "COM", "Wheel_FL" "Wheel_FR"
//   "Wheel_RL" "Wheel_RR" (wheel colliders), "Wheels" with "LeftFront" "RightFront" "LeftBack" "RightBack",
//   "Sounds" with "Engine", "Audio" (crash sound), "SkidAudio" (the skid loop),
//   "Skid Sound AudioSource" (a tyre screech), "BrakeLights", "ReverseLights",
//   "BlinkLights", "LeftIndicator", "RightIndicator", "LevelCompleteCameraPos",
//   "LevelFailedCameraPos".
// The rigid body starts kinematic and the sounds off: "EnableSounds" starts the drive.
#include "content/bus/bus_params.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

void buildBus(bl::Engine& engine, bl::Object& root, const BusParams& params);

}  // namespace busline
