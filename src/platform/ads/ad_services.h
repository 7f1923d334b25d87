#pragma once
// The ad and analytics SDKs of this run, found by the game through the engine.
// On this machine they are simulated (addSimulatedAdServices); a phone build
// constructs the same system from its real SDKs.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/analytics.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/video_ads.h"
#include "platform/core/engine_system.h"

namespace bl {
class Engine;
}

namespace bl::ads {

class AdServices : public EngineSystem {
 public:
  AdServices(std::unique_ptr<AdSimulation> simulation, std::unique_ptr<MobileAds> mobileAds,
             std::unique_ptr<VideoAds> videoAds, std::unique_ptr<Analytics> analytics);
  ~AdServices() override;
  static AdServices* find(Engine& engine);

  MobileAds& mobileAds() { return *mobileAds_; }
  VideoAds& videoAds() { return *videoAds_; }
  Analytics& analytics() { return *analytics_; }
  // nullptr with real SDKs.
  AdSimulation* simulation() { return simulation_.get(); }

  // SDK events are handed over at the start of a frame.
  void onBeginFrame() override;

 private:
  std::unique_ptr<AdSimulation> simulation_;
  std::unique_ptr<MobileAds> mobileAds_;
  std::unique_ptr<VideoAds> videoAds_;
  std::unique_ptr<Analytics> analytics_;
};

// Adds the simulated SDKs and the "AdNetworkSimulation" component type. `runSettings` (from --sim) wins
// over the values of any AdNetworkSimulation component; without them the default profile holds until
// such a component is created. Analytics events go to `dataFolder` (empty: memory only).
AdServices& addSimulatedAdServices(Engine& engine, std::optional<SimSettings> runSettings,
                                   const std::filesystem::path& dataFolder);

}  // namespace bl::ads
