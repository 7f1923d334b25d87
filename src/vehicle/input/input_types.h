#pragma once
// Registers the driver input components: InputManager, SteeringWheel,
// SteeringWheelScript, ButtonsMovement, RotateToScript and the drive test
// scene's DriveTestStart.
namespace bl {
class Engine;
}

namespace busline {

void registerInputTypes(bl::Engine& engine);

}  // namespace busline
