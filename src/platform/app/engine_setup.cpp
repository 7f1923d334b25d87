#include "platform/app/engine_setup.h"

#include <cstdlib>
#include <optional>

#include "platform/ads/ad_services.h"
#include "platform/anim/anim_module.h"
#include "platform/app/app.h"
#include "platform/app/scene_log.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/device/address_opener.h"
#include "platform/device/clipboard.h"
#include "platform/device/device_facts.h"
#include "platform/device/toasts.h"
#include "platform/input/input_module.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/store_system.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/anim/ui_anim_binding.h"
#include "platform/ui/ui_module.h"
#include "platform/web/streaming_assets.h"
#include "platform/web/web_system.h"

namespace bl {

void setUpEngine(Engine& engine, const CommandLine& options, const AppHooks& hooks, RunMode mode,
                 GlContext* context) {
  engine.random().setSeed(options.seed);
  // BUSLINE_LOG=info also prints the info lines (what a crash hit, scene loads) while tracing a run.
  if (const char* level = std::getenv("BUSLINE_LOG"); level && std::string_view(level) == "info")
    engine.log().setPrintLevel(LogLevel::Info);
  std::string assets = assetsFolder();
  engine.addAssetFolder(assets);
  std::filesystem::path dataFolder =
      options.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(options.dataDir);
  engine.addSystem<StoreSystem>(engine, progressFile(dataFolder));
  engine.addSystem<AppFolderSystem>(appFoldersFor(options.dataDir));
  engine.addSystem<DeviceSystem>(options.deviceMemoryMb);
  // Systems run in the order they are added: input first, tweens before animators.
  registerInputModule(engine);
  registerTweenModule(engine);
  registerAnimModule(engine, {assets});
  AudioSettings audio;
  audio.output = mode.window ? AudioSettings::Output::Device : AudioSettings::Output::Silent;
  audio.assetsFolder = assets;
  registerAudioModule(engine, audio);
  registerPhysicsModule(engine);
  RenderSettings render;
  render.context = context;
  render.assetFolder = assets;
  // The quality tier fits the device unless BUSLINE_QUALITY names one (low, medium, high).
  const char* tier = std::getenv("BUSLINE_QUALITY");
  render.qualityTier = tier && *tier ? tier : "auto";
  render.deviceMemoryMb = deviceFacts(engine).totalMemoryMb;
  registerRenderModule(engine, render);
  registerUiModule(engine);
  registerUiAnimBindings(engine);
  engine.addSystem<ToastSystem>(engine);
  engine.addSystem<ClipboardSystem>();
  engine.addSystem<AddressOpener>(engine);
  SceneLog::attach(engine);
  // The simulated ad networks; --sim was checked when the command line was read.
  std::optional<ads::SimSettings> sim;
  if (!options.sim.empty()) {
    ads::SimSettings settings;
    std::string error;
    if (ads::readSimOption(options.sim, settings, error)) {
      sim = settings;
    } else {
      engine.log().error(error);
    }
  }
  ads::AdServices& adServices = ads::addSimulatedAdServices(engine, sim, dataFolder);
  // The build has no network: the probe reports online only when the run's --sim says so.
  engine.addSystem<WebSystem>(defaultStreamingAssetsFolder()).setConnectivityAnswer([&adServices] {
    const ads::AdSimulation* simulation = adServices.simulation();
    return simulation && simulation->settingsFixedByRun() && simulation->settings().online;
  });
  if (hooks.registerGame) hooks.registerGame(engine);
}

}  // namespace bl
