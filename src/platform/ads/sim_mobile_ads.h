#pragma once
// The mobile-ads SDK simulated on this machine: loads fill or fail as the
// settings say after their delay, full-screen ads show on the overlay, and
// nothing leaves the process.
#include <memory>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/mobile_ads.h"

namespace bl::ads {

std::unique_ptr<MobileAds> makeSimulatedMobileAds(AdSimulation& simulation);

}  // namespace bl::ads
