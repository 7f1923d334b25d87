/*
 * Supplies the one-entry fallback list, with both sprite names left empty.
 */
#include "platform/ads/house_ads.h"

namespace bl::ads {

std::vector<HouseAd> defaultHouseAds() {
  return {
      {"Test ad", "This is a simulated ad: nothing was fetched.", "Simulated network", "Learn more", "", ""}};
}

}  // namespace bl::ads
