#pragma once
// The level fixture's engine plus what the menus need: an address opener and
// empty stand-ins for the scenes the screens load, so a test sees which scene
// a screen asked for; web requests read the packaged streaming assets.
#include <string>

#include "level/level_fixture.h"
#include "platform/core/load_context.h"
#include "platform/device/address_opener.h"
#include "platform/web/streaming_assets.h"
#include "platform/web/web_system.h"

namespace busline::test {

struct FrontendFixture : LevelFixture {
  FrontendFixture() {
    engine.addSystem<bl::AddressOpener>(engine);
    engine.addSystem<bl::WebSystem>(bl::defaultStreamingAssetsFolder());
    for (const char* name :
         {"MainMenu", "LoadingScene", "BusSelection", "ModeSelection", "LevelSelection", "Level"}) {
      engine.scenes().addScene(name, [](bl::Engine&, bl::LoadContext&) {});
    }
  }

  const std::string& scene() { return engine.scenes().activeSceneName(); }
  const std::vector<std::string>& opened() { return engine.system<bl::AddressOpener>()->opened(); }
};

}  // namespace busline::test
