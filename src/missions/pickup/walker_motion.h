#pragma once
// How the people at a bus door move: the walk clip on, a straight line along
// their parent's z at a steady speed, and standing again where the line ends.
#include "platform/core/ref.h"

namespace bl {
class Object;
class TweenSystem;
}  // namespace bl

namespace busline {

inline constexpr float kDoorOpenDegrees = 90;  // the door's local y when open
inline constexpr float kDoorSwingSeconds = 1;  // s to open or shut
inline constexpr float kDoorHalfWidth = 0.6f;  // m from the hinge to the middle of the opening
inline constexpr float kBoardDepth = 0.7f;     // m inside the bus side where boarding ends
// Degrees the boarding line leans towards the bus's rear: clear of the stop's shelter, which stands
// ahead of the door, yet clear of the open door leaf, which stands out from the opening's rear edge.
inline constexpr float kApproachDegrees = 15;

// Sets "Walk" on the walker's animator and moves it to local z at `speed` m/s, linear.
void walkToLocalZ(bl::TweenSystem& tweens, bl::Object& walker, float localZ, float speed);

// Turns and moves a group of walkers (children walking along its +z to `endZ`) so that the walk ends
// just inside this bus door's opening, coming from the kerb. The door must be shut (its rest pose).
void lineUpAtDoor(bl::Object& group, const bl::Object& door, float endZ);

}  // namespace busline
