/*
 * Adds the input components and the speedometer to the engine's type registry, each under a text
 * name spelled like its class. A further component needs its own add call and its header included
 * here.
 */
#include "vehicle/input/input_types.h"

#include "platform/core/engine.h"
#include "vehicle/hud/speedometer.h"
#include "vehicle/input/buttons_movement.h"
#include "vehicle/input/input_manager.h"
#include "vehicle/input/rotate_to_script.h"
#include "vehicle/input/steering_wheel.h"
#include "vehicle/input/steering_wheel_script.h"

namespace busline {

void registerInputTypes(bl::Engine& engine) {
  engine.types().add<InputManager>("InputManager");
  engine.types().add<SteeringWheel>("SteeringWheel");
  engine.types().add<SteeringWheelScript>("SteeringWheelScript");
  engine.types().add<ButtonsMovement>("ButtonsMovement");
  engine.types().add<RotateToScript>("RotateToScript");
  engine.types().add<Speedometer>("Speedometer");
}

}  // namespace busline
