/*
 * Adds the developer-only component types to an engine's registry, and wraps an application's
 * hooks so that this happens as part of registering the game.
 */
#include "devscenes/devscene_types.h"

#include "devscenes/city_test_drive.h"
#include "devscenes/collider_looks.h"
#include "devscenes/demo_spinner.h"
#include "devscenes/drive_test_start.h"
#include "devscenes/ui_demo_counter.h"
#include "platform/core/engine.h"

namespace devscenes {

void registerDevSceneTypes(bl::Engine& engine) {
  engine.types().add<bl::DemoSpinner>("DemoSpinner");
  engine.types().add<bl::UiDemoCounter>("UiDemoCounter");
  registerTestVehicleDriver(engine);
  engine.types().add<busline::DriveTestStart>("DriveTestStart");
  engine.types().add<busline::CityTestDrive>("CityTestDrive");
  engine.types().add<ColliderLooks>("ColliderLooks");
}

bl::AppHooks withDevScenes(bl::AppHooks hooks) {
  // Taken out before the member is replaced; the lambda keeps its own copy, which may be empty and
  // is therefore tested before the call.
  auto registerGame = hooks.registerGame;
  hooks.registerGame = [registerGame](bl::Engine& engine) {
    if (registerGame) registerGame(engine);
    registerDevSceneTypes(engine);
  };
  return hooks;
}

}  // namespace devscenes
