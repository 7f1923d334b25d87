#pragma once
// Registers the driver input components: InputManager, SteeringWheel,
// SteeringWheelScript, ButtonsMovement, RotateToScript, and the Speedometer
// that the control layouts carry.
namespace bl {
class Engine;
}

namespace busline {

void registerInputTypes(bl::Engine& engine);

}  // namespace busline
