/*
 * Builds the fixed list of adverts for the simulated networks, a new vector on each call.
 */
#include "ads/house_ads_content.h"

namespace busline {

std::vector<bl::ads::HouseAd> buslineHouseAds() {
  // Values go by position: title, description, advertiser, button text, then two artwork names.
  // Swapping two strings would still compile.
  return {
      {"Busline: drive the yellow city bus",
       "Thirteen routes through toy town. Pick up every passenger on time!", "Busline Transit", "Drive now",
       "houseAdIcon", "houseAdBus"},
      {"The river bridge route", "Cross the bridge before the bomb goes off, then park in the depot bay.",
       "Busline Transit", "Play the route", "houseAdIcon", "houseAdLevel"},
      {"A new bus waits in the garage", "Finish levels, save your coins and unlock the next bus.",
       "Busline Transit", "Open the garage", "houseAdIcon", "houseAdBus"},
  };
}

}  // namespace busline
