#include "platform/app/engine_setup.h"

#include "platform/app/app.h"
#include "platform/app/demo_spinner.h"
#include "platform/core/engine.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/store_system.h"

namespace bl {

void setUpEngine(Engine& engine, const CommandLine& options, const AppHooks& hooks, RunMode) {
  engine.random().setSeed(options.seed);
  engine.addAssetFolder(assetsFolder());
  std::filesystem::path dataFolder = options.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(options.dataDir);
  engine.addSystem<StoreSystem>(engine, progressFile(dataFolder));
  engine.types().add<DemoSpinner>("DemoSpinner");
  if (hooks.registerGame) hooks.registerGame(engine);
}

}  // namespace bl
