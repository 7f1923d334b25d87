/*
 * Binds the simulation and the three SDK objects into one engine system and pumps the simulation
 * once per frame. addSimulatedAdServices() builds the simulation first, because the mobile and
 * video SDKs are made from it, then hands all four to the engine. Ad events therefore reach the
 * game only from onBeginFrame().
 */
#include "platform/ads/ad_services.h"

#include "platform/ads/ad_network_simulation.h"
#include "platform/ads/sim_analytics.h"
#include "platform/ads/sim_mobile_ads.h"
#include "platform/ads/sim_video_ads.h"
#include "platform/core/engine.h"

namespace bl::ads {

AdServices::AdServices(std::unique_ptr<AdSimulation> simulation, std::unique_ptr<MobileAds> mobileAds,
                       std::unique_ptr<VideoAds> videoAds, std::unique_ptr<Analytics> analytics)
    : simulation_(std::move(simulation)),
      mobileAds_(std::move(mobileAds)),
      videoAds_(std::move(videoAds)),
      analytics_(std::move(analytics)) {}

AdServices::~AdServices() {
  // The SDKs' objects refer to the simulation: they go first.
  analytics_.reset();
  videoAds_.reset();
  mobileAds_.reset();
  simulation_.reset();
}

AdServices* AdServices::find(Engine& engine) {
  return engine.system<AdServices>();
}

void AdServices::onBeginFrame() {
  if (simulation_) simulation_->pump();
}

AdServices& addSimulatedAdServices(Engine& engine, std::optional<SimSettings> runSettings,
                                   const std::filesystem::path& dataFolder) {
  // Kept apart from the settings: after value_or() a default profile and a chosen one look alike,
  // and useTemplateSettings() may replace only the former.
  bool fixed = runSettings.has_value();
  auto simulation = std::make_unique<AdSimulation>(engine, runSettings.value_or(SimSettings{}), fixed);
  // References to the simulation stay valid when its unique_ptr is moved below, since the object
  // itself does not move.
  auto mobile = makeSimulatedMobileAds(*simulation);
  auto video = makeSimulatedVideoAds(*simulation);
  auto analytics = makeSimulatedAnalytics(dataFolder);
  engine.types().add<AdNetworkSimulation>("AdNetworkSimulation");
  return engine.addSystem<AdServices>(std::move(simulation), std::move(mobile), std::move(video),
                                      std::move(analytics));
}

}  // namespace bl::ads
