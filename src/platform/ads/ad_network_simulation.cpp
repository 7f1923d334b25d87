/*
 * Turns the values set on a component into settings for the simulated ad networks and hands them
 * over when the component is created. toSettings checks and converts everything into a local copy
 * first, so the simulation gets either a complete set or nothing. Errors come back as text, and
 * onCreate logs them with the object's path.
 */
#include "platform/ads/ad_network_simulation.h"

#include "platform/ads/ad_services.h"
#include "platform/core/engine.h"

namespace bl::ads {

namespace {

// Unwraps the entries into plain flags, keeping their order.
std::vector<bool> fillList(const std::vector<FillEntry>& entries) {
  std::vector<bool> out;
  for (const FillEntry& e : entries) out.push_back(e.fills);
  return out;
}

}  // namespace

bool AdNetworkSimulation::toSettings(SimSettings& out, std::string& error) const {
  // The order must follow the AdFormat enum: the index is cast to a format for the error text and
  // also picks the slot in the settings.
  const std::vector<FillEntry>* lists[kAdFormatCount] = {
      &bannerFill, &interstitialFill, &rewardedFill, &rewardedInterstitialFill, &nativeFill, &videoFill};
  SimSettings s;
  for (int f = 0; f < kAdFormatCount; ++f) {
    // Each format needs at least one entry; a network that never fills is written as a list with a
    // single false.
    if (lists[f]->empty()) {
      error = std::string("the fill list of ") + adFormatName(static_cast<AdFormat>(f)) + " is empty";
      return false;
    }
    s.fill[f] = fillList(*lists[f]);
  }
  for (float seconds : {initDelay, loadDelay, showDuration, autoClose}) {
    // Written as a negated test so that a NaN, for which every comparison is false, is refused
    // too.
    if (!(seconds >= 0)) {
      error = "a delay or duration is negative";
      return false;
    }
  }
  s.initDelay = initDelay;
  s.loadDelay = loadDelay;
  s.showDuration = showDuration;
  s.autoClose = autoClose;
  if (!parseRewardedOutcome(rewardedOutcome, s.rewardedOutcome)) {
    error = "unknown rewardedOutcome '" + rewardedOutcome + "' (earned, closedEarly or failedToShow)";
    return false;
  }
  if (!parseVideoOutcome(videoOutcome, s.videoOutcome)) {
    error = "unknown videoOutcome '" + videoOutcome + "' (finished, skipped or failed)";
    return false;
  }
  s.online = online;
  s.videoSupported = videoSupported;
  s.videoInitialized = videoInitialized;
  s.nativeHasImage = nativeHasImage;
  // Reached only when all checks have passed; on an error the caller's settings are untouched.
  out = s;
  return true;
}

void AdNetworkSimulation::describe(TypeBuilder<AdNetworkSimulation>& t) {
  t.field("bannerFill", &AdNetworkSimulation::bannerFill)
      .field("interstitialFill", &AdNetworkSimulation::interstitialFill)
      .field("rewardedFill", &AdNetworkSimulation::rewardedFill)
      .field("rewardedInterstitialFill", &AdNetworkSimulation::rewardedInterstitialFill)
      .field("nativeFill", &AdNetworkSimulation::nativeFill)
      .field("videoFill", &AdNetworkSimulation::videoFill)
      .field("initDelay", &AdNetworkSimulation::initDelay)
      .field("loadDelay", &AdNetworkSimulation::loadDelay)
      .field("showDuration", &AdNetworkSimulation::showDuration)
      .field("autoClose", &AdNetworkSimulation::autoClose)
      .field("rewardedOutcome", &AdNetworkSimulation::rewardedOutcome)
      .field("videoOutcome", &AdNetworkSimulation::videoOutcome)
      .field("online", &AdNetworkSimulation::online)
      .field("videoSupported", &AdNetworkSimulation::videoSupported)
      .field("videoInitialized", &AdNetworkSimulation::videoInitialized)
      .field("nativeHasImage", &AdNetworkSimulation::nativeHasImage);
}

void AdNetworkSimulation::onCreate() {
  AdServices* services = AdServices::find(engine());
  AdSimulation* simulation = services ? services->simulation() : nullptr;
  // Without ad services, or with services that have no simulation, the values are ignored without
  // a message.
  if (!simulation) return;
  SimSettings settings;
  std::string error;
  if (!toSettings(settings, error)) {
    engine().log().error("AdNetworkSimulation on '" + object().path() + "': " + error);
    // A single bad value discards the whole set, and the simulation keeps the settings it had.
    return;
  }
  simulation->useTemplateSettings(settings);
}

}  // namespace bl::ads
