#pragma once
// What the simulated networks advertise: our own buses and levels, so that a
// shown ad looks like one without anything fetched from outside.
#include <string>

namespace bl::ads {

struct HouseAd {
  std::string headline;
  std::string body;
  std::string advertiser;
  std::string callToAction;
  std::string iconSprite;  // sprite names of the atlas
  std::string imageSprite;
};

// The n-th house ad, cycling through the list.
const HouseAd& houseAd(int n);
constexpr const char* kAdChoicesSprite = "adChoices";

}  // namespace bl::ads
