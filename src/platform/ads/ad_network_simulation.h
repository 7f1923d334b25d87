#pragma once
// The simulated networks' behaviour as values of an object template, so that
// the object carrying the ad wrappers also says how the networks behave here.
// A run's --sim option wins over these values. In data:
//   {"type": "AdNetworkSimulation", "videoFill": [false, true], "loadDelay": 2}
#include <string>
#include <vector>

#include "platform/ads/sim_settings.h"
#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/type_registry.h"

namespace bl::ads {

// One load's fill in a list of the data (true: it fills).
struct FillEntry {
  bool fills = true;
};

}  // namespace bl::ads

namespace bl {

template <>
struct FieldTraits<ads::FillEntry> : DefaultCopy<ads::FillEntry> {
  static constexpr const char* kind = "bool";
  static bool read(const Json& j, ads::FillEntry& out, LoadContext& ctx) {
    return FieldTraits<bool>::read(j, out.fills, ctx);
  }
  static Json write(const ads::FillEntry& v) { return v.fills; }
};

}  // namespace bl

namespace bl::ads {

class AdNetworkSimulation : public Component {
 public:
  std::vector<FillEntry> bannerFill{{true}};
  std::vector<FillEntry> interstitialFill{{true}};
  std::vector<FillEntry> rewardedFill{{true}};
  std::vector<FillEntry> rewardedInterstitialFill{{true}};
  std::vector<FillEntry> nativeFill{{true}};
  std::vector<FillEntry> videoFill{{true}};
  float initDelay = 0.5f;                  // s of unscaled time
  float loadDelay = 1.0f;                  // s of unscaled time
  float showDuration = 5.0f;               // s of unscaled time
  float autoClose = 1.0f;                  // s after the countdown
  std::string rewardedOutcome = "earned";  // earned, closedEarly, failedToShow
  std::string videoOutcome = "finished";   // finished, skipped, failed
  bool online = true;
  bool videoSupported = true;
  bool videoInitialized = false;
  bool nativeHasImage = true;

  // The settings these values make; false with an error naming the bad value.
  bool toSettings(SimSettings& out, std::string& error) const;

  static void describe(TypeBuilder<AdNetworkSimulation>& t);
  void onCreate() override;
};

}  // namespace bl::ads
