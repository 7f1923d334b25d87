#include "platform/ads/house_ads.h"

#include <array>

namespace bl::ads {

const HouseAd& houseAd(int n) {
  static const std::array<HouseAd, 3> kAds = {{
      {"Busline: drive the yellow city bus",
       "Thirteen routes through toy town. Pick up every passenger on time!", "Busline Transit", "Drive now",
       "houseAdIcon", "houseAdBus"},
      {"The river bridge route", "Cross the bridge before the bomb goes off, then park in the depot bay.",
       "Busline Transit", "Play the route", "houseAdIcon", "houseAdLevel"},
      {"A new bus waits in the garage", "Finish levels, save your coins and unlock the next bus.",
       "Busline Transit", "Open the garage", "houseAdIcon", "houseAdBus"},
  }};
  return kAds[static_cast<size_t>(n < 0 ? 0 : n) % kAds.size()];
}

}  // namespace bl::ads
