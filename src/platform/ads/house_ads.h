#pragma once
// What the simulated networks advertise. The game gives its own list (its
// buses and levels); without one a plain test ad is shown. Nothing is fetched.
#include <string>
#include <vector>

namespace bl::ads {

struct HouseAd {
  std::string headline;
  std::string body;
  std::string advertiser;
  std::string callToAction;
  std::string iconSprite;  // sprite names of the atlas ("" draws a plain tile)
  std::string imageSprite;
};

// The plain test ad.
std::vector<HouseAd> defaultHouseAds();
constexpr const char* kAdChoicesSprite = "adChoices";

}  // namespace bl::ads
