/*
 * Turns a --sim value into a SimSettings. The text is tried as a profile name first and as the
 * path of a JSON file after that; the parsed JSON then goes through applySimJson, which lays down
 * the profile it names and puts the single values over it. Profiles, JSON and option are each
 * built in a local copy that is assigned to the caller's object on success, so a refused value
 * leaves the caller's settings as they were. The outcome parsers compare against the name
 * functions, which keeps one spelling for both directions.
 */
#include "platform/ads/sim_settings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bl::ads {

namespace {

// Indexed by AdFormat, so the order must follow the enum: "videoFill" stands at index 5 and sets
// fill[5], the Video list. A format without a key would leave a null pointer here, which the
// comparison in applySimJson would read.
constexpr const char* kFillKeys[kAdFormatCount] = {
    "bannerFill", "interstitialFill", "rewardedFill", "rewardedInterstitialFill", "nativeFill", "videoFill"};

// Replaces the whole list of each format with a single entry. As the last entry repeats, that
// entry answers every load.
void setFill(SimSettings& s, std::initializer_list<AdFormat> formats, bool fills) {
  for (AdFormat f : formats) s.fill[static_cast<int>(f)] = {fills};
}

constexpr std::initializer_list<AdFormat> kMobileFormats = {AdFormat::Banner, AdFormat::Interstitial,
                                                            AdFormat::Rewarded,
                                                            AdFormat::RewardedInterstitial, AdFormat::Native};

bool readSeconds(const nlohmann::json& j, const char* key, double max, double& out, std::string& error) {
  // The type test comes first because get<double>() throws on a value that is not a number. Both
  // ends are allowed: 0 and max pass.
  if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < 0 || j.get<double>() > max) {
    error = std::string("\"") + key + "\" must be seconds from 0 to " + std::to_string(static_cast<int>(max));
    return false;
  }
  out = j.get<double>();
  return true;
}

bool readBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
  if (!j.is_boolean()) {
    error = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = j.get<bool>();
  return true;
}

}  // namespace

const char* adFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::Native:
      return "native";
    case AdFormat::Video:
      return "video";
  }
  // Reached only by a value outside the enum. With no default case, compilers that check switches
  // can warn about a format added without a name.
  return "?";
}

const char* rewardedOutcomeName(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Earned:
      return "earned";
    case RewardedOutcome::ClosedEarly:
      return "closedEarly";
    case RewardedOutcome::FailedToShow:
      return "failedToShow";
  }
  return "?";
}

const char* videoOutcomeName(VideoOutcome outcome) {
  switch (outcome) {
    case VideoOutcome::Finished:
      return "finished";
    case VideoOutcome::Skipped:
      return "skipped";
    case VideoOutcome::Failed:
      return "failed";
  }
  return "?";
}

// Compares with the printed names, so case counts: "earned" matches and "Earned" does not. On
// false, out keeps its value.
bool parseRewardedOutcome(const std::string& text, RewardedOutcome& out) {
  for (RewardedOutcome o :
       {RewardedOutcome::Earned, RewardedOutcome::ClosedEarly, RewardedOutcome::FailedToShow}) {
    if (text == rewardedOutcomeName(o)) {
      out = o;
      return true;
    }
  }
  return false;
}

bool parseVideoOutcome(const std::string& text, VideoOutcome& out) {
  for (VideoOutcome o : {VideoOutcome::Finished, VideoOutcome::Skipped, VideoOutcome::Failed}) {
    if (text == videoOutcomeName(o)) {
      out = o;
      return true;
    }
  }
  return false;
}

std::vector<std::string> simProfileNames() {
  return {"default", "none", "mobile-only", "video-only", "video-skipped", "video-failed", "slow", "offline"};
}

// Starts from the defaults, so a profile replaces every field of out and not just those it is
// about: "slow" gives loadDelay 10 with initDelay back at 0.5.
bool simProfile(const std::string& name, SimSettings& out) {
  SimSettings s;
  // Empty because the defaults are this profile; without the branch the name would end up in the
  // last else as unknown.
  if (name == "default") {
  } else if (name == "none") {
    setFill(s, kMobileFormats, false);
    setFill(s, {AdFormat::Video}, false);
  } else if (name == "mobile-only") {
    setFill(s, {AdFormat::Video}, false);
  } else if (name == "video-only") {
    setFill(s, kMobileFormats, false);
  } else if (name == "video-skipped") {
    // The video profiles set the rewarded outcome too, so rewarded ads end the same way as videos.
    s.videoOutcome = VideoOutcome::Skipped;
    s.rewardedOutcome = RewardedOutcome::ClosedEarly;
  } else if (name == "video-failed") {
    s.videoOutcome = VideoOutcome::Failed;
    s.rewardedOutcome = RewardedOutcome::FailedToShow;
  } else if (name == "slow") {
    s.loadDelay = 10;
  } else if (name == "offline") {
    s.online = false;
  } else {
    return false;
  }
  out = s;
  return true;
}

bool applySimJson(const nlohmann::json& json, SimSettings& settings, std::string& error) {
  if (!json.is_object()) {
    error = "the simulation settings must be a JSON object";
    return false;
  }
  // Work on a copy, so that a bad key found halfway through does not leave the earlier ones
  // applied.
  SimSettings s = settings;
  // Must come before the loop, because simProfile overwrites all of s. nlohmann::json walks its
  // keys in sorted order, so "loadDelay" would otherwise be set first and then lost: {"profile":
  // "slow", "loadDelay": 2} has to end with 2, not 10.
  if (auto p = json.find("profile"); p != json.end()) {
    if (!p->is_string() || !simProfile(p->get<std::string>(), s)) {
      error = "unknown \"profile\" " + p->dump();
      return false;
    }
  }
  for (const auto& [key, value] : json.items()) {
    if (key == "profile") continue;
    bool known = false;
    for (int f = 0; f < kAdFormatCount; ++f) {
      if (key != kFillKeys[f]) continue;
      known = true;
      // An empty list is refused because the last entry repeats, and there would be none to
      // repeat.
      if (!value.is_array() || value.empty()) {
        error = "\"" + key + "\" must be a list of true and false, at least one";
        return false;
      }
      std::vector<bool> fill;
      for (const auto& entry : value) {
        if (!entry.is_boolean()) {
          error = "\"" + key + "\" must be a list of true and false, not " + entry.dump();
          return false;
        }
        fill.push_back(entry.get<bool>());
      }
      // The list replaces the one from the profile; it is not appended to it.
      s.fill[f] = fill;
    }
    if (known) continue;
    bool ok = true;
    // Times may go up to an hour: 3600 passes, 3601 is refused with an error naming the key.
    if (key == "initDelay")
      ok = readSeconds(value, "initDelay", 3600, s.initDelay, error);
    else if (key == "loadDelay")
      ok = readSeconds(value, "loadDelay", 3600, s.loadDelay, error);
    else if (key == "showDuration")
      ok = readSeconds(value, "showDuration", 3600, s.showDuration, error);
    else if (key == "autoClose")
      ok = readSeconds(value, "autoClose", 3600, s.autoClose, error);
    else if (key == "online")
      ok = readBool(value, "online", s.online, error);
    else if (key == "videoSupported")
      ok = readBool(value, "videoSupported", s.videoSupported, error);
    else if (key == "videoInitialized")
      ok = readBool(value, "videoInitialized", s.videoInitialized, error);
    else if (key == "nativeHasImage")
      ok = readBool(value, "nativeHasImage", s.nativeHasImage, error);
    else if (key == "rewardedOutcome") {
      ok = value.is_string() && parseRewardedOutcome(value.get<std::string>(), s.rewardedOutcome);
      if (!ok) error = "\"rewardedOutcome\" must be \"earned\", \"closedEarly\" or \"failedToShow\"";
    } else if (key == "videoOutcome") {
      ok = value.is_string() && parseVideoOutcome(value.get<std::string>(), s.videoOutcome);
      if (!ok) error = "\"videoOutcome\" must be \"finished\", \"skipped\" or \"failed\"";
    } else {
      // Unknown keys are errors, so a misspelt setting is reported instead of having no effect.
      error = "unknown setting \"" + key + "\"";
      return false;
    }
    if (!ok) return false;
  }
  settings = s;
  return true;
}

bool readSimOption(const std::string& value, SimSettings& out, std::string& error) {
  // A profile name wins over a file of the same name; such a file can still be given as "./slow".
  if (simProfile(value, out)) return true;
  std::error_code ec;
  // With the error_code overload, a path that cannot be examined gives false instead of an
  // exception. Directories are refused here as well.
  if (!std::filesystem::is_regular_file(value, ec)) {
    std::string names;
    for (const std::string& n : simProfileNames()) names += (names.empty() ? "" : ", ") + n;
    error = "bad value '" + value + "' for --sim (a profile: " + names + "; or a JSON file)";
    return false;
  }
  std::ifstream in(value, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The arguments mean no callback, no exceptions and comments ignored. A syntax error, or an
  // empty file, thus comes back as a discarded value, tested next.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (json.is_discarded()) {
    error = "--sim " + value + ": not valid JSON";
    return false;
  }
  // The file builds on the defaults, not on what out held before.
  SimSettings s;
  if (!applySimJson(json, s, error)) {
    error = "--sim " + value + ": " + error;
    return false;
  }
  out = s;
  return true;
}

}  // namespace bl::ads
