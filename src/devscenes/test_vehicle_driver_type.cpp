#include "devscenes/devscene_types.h"
#include "devscenes/test_vehicle_driver.h"
#include "platform/core/engine.h"

namespace devscenes {

// Apart from the other developer types, so that the engine's physics tests can take it alone.
void registerTestVehicleDriver(bl::Engine& engine) { engine.types().add<bl::TestVehicleDriver>("TestVehicleDriver"); }

}  // namespace devscenes
