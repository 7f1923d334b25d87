#pragma once
// What the simulated ad networks show on this build: the game's own buses and
// levels, with its own artwork.
#include <vector>

#include "platform/ads/house_ads.h"

namespace busline {

std::vector<bl::ads::HouseAd> buslineHouseAds();

}  // namespace busline
