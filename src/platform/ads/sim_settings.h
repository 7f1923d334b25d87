#pragma once
// How the simulated ad networks and analytics behave in a run: which loads
// fill, how long loads and shows take, how shows end, and whether the device
// is online. Named profiles cover the usual cases; a JSON file starts from a
// profile and changes single values:
//   {"profile": "slow", "videoFill": [false, true], "rewardedOutcome": "closedEarly"}
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bl::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, Native, Video };
constexpr int kAdFormatCount = 6;
const char* adFormatName(AdFormat format);

enum class RewardedOutcome { Earned, ClosedEarly, FailedToShow };
enum class VideoOutcome { Finished, Skipped, Failed };

struct SimSettings {
  // One entry per load, in order; the last one repeats. Indexed by AdFormat.
  std::vector<bool> fill[kAdFormatCount] = {{true}, {true}, {true}, {true}, {true}, {true}};
  double initDelay = 0.5;   // s of unscaled time until the SDKs finish initialising
  double loadDelay = 1.0;   // s of unscaled time a load takes
  double showDuration = 5;  // s of unscaled time a full-screen ad counts down
  double autoClose = 1.0;   // s after the countdown at which the player closes the ad (no tap needed)
  RewardedOutcome rewardedOutcome = RewardedOutcome::Earned;
  VideoOutcome videoOutcome = VideoOutcome::Finished;
  bool online = true;
  bool videoSupported = true;     // the second network runs on this platform
  bool videoInitialized = false;  // the second network was already initialised before the game asked
  bool nativeHasImage = true;
};

// The profile names, in the order --help lists them.
std::vector<std::string> simProfileNames();
// False for an unknown name.
bool simProfile(const std::string& name, SimSettings& out);
// Changes the values the JSON names ("profile" first, when given). False with an error naming the key.
bool applySimJson(const nlohmann::json& json, SimSettings& settings, std::string& error);
// A --sim value: a profile name, else a JSON file. False with an error naming the value.
bool readSimOption(const std::string& value, SimSettings& out, std::string& error);

const char* rewardedOutcomeName(RewardedOutcome outcome);
const char* videoOutcomeName(VideoOutcome outcome);
bool parseRewardedOutcome(const std::string& text, RewardedOutcome& out);
bool parseVideoOutcome(const std::string& text, VideoOutcome& out);

}  // namespace bl::ads
