/*
 * Adds one Input system to the engine, constructed with that engine.
 */
#include "platform/input/input_module.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bl {

void registerInputModule(Engine& engine) {
  engine.addSystem<Input>(engine);
}

}  // namespace bl
