#pragma once
// The behaviours that only the developer scenes use (the sandbox's spinner, the
// UI gallery's counters, the physics test vehicle, the drive-test and city-test
// starts). They live outside the engine and the game, and the executable adds
// them to the game's types.
#include "platform/app/app.h"

namespace bl {
class Engine;
}

namespace devscenes {

void registerDevSceneTypes(bl::Engine& engine);
// The engine's physics alone is enough for the test vehicle's driver.
void registerTestVehicleDriver(bl::Engine& engine);
// The game's hooks with the developer scenes' types registered after the game's own.
bl::AppHooks withDevScenes(bl::AppHooks hooks);

}  // namespace devscenes
