/*
 * Holds three fixed sets of quality settings and picks one by name or from a device profile.
 * chooseQualityTier() starts at the best tier and lets memory, a software renderer and a slow
 * start-up frame each pull it down; its result is a name to pass to qualityTier().
 */
#include "platform/render/quality_tier.h"

#include <algorithm>
#include <cctype>

namespace bl {

namespace {

constexpr int kLowMemoryMb = 1536;     // MB: below this, the cheapest tier (buffers cost memory too)
constexpr int kMediumMemoryMb = 3072;  // MB: below this, no MSAA buffers
constexpr double kSlowFrameMs = 25;    // ms: a start-up frame slower than this takes one tier less

QualitySettings lowTier() {
  QualitySettings q;
  q.antiAliasing = 0;
  q.edgeSmoothing = false;
  q.shadowResolution = 1024;
  q.shadowFilter = ShadowFilter::Linear;
  q.shadowDistance = 30;
  q.drawDistance = 500;
  return q;
}

QualitySettings mediumTier() {
  QualitySettings q;
  q.antiAliasing = 0;
  q.edgeSmoothing = true;
  q.shadowResolution = 1024;
  q.shadowFilter = ShadowFilter::Smooth;
  q.shadowDistance = 35;
  q.drawDistance = 800;
  return q;
}

QualitySettings highTier() {
  QualitySettings q;
  q.antiAliasing = 4;
  q.edgeSmoothing = false;
  q.shadowResolution = 2048;
  q.shadowFilter = ShadowFilter::Smooth;
  q.shadowDistance = 60;
  q.drawDistance = 0;
  return q;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // Taking unsigned char matters: tolower() is undefined for negative values other than EOF, which
  // a plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

const std::vector<std::string>& qualityTierNames() {
  // The order carries meaning: chooseQualityTier() uses positions here as ranks, and each name
  // needs its branch in qualityTier().
  static const std::vector<std::string> names{"low", "medium", "high"};
  return names;
}

std::optional<QualitySettings> qualityTier(std::string_view name) {
  if (name == "low") return lowTier();
  if (name == "medium") return mediumTier();
  if (name == "high") return highTier();
  return std::nullopt;
}

bool isSoftwareRenderer(std::string_view glRenderer) {
  const std::string r = lower(glRenderer);
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "gdi generic"}) {
    if (r.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string chooseQualityTier(const DeviceProfile& device) {
  const std::vector<std::string>& names = qualityTierNames();
  int tier = static_cast<int>(names.size()) - 1;
  // A memory size of 0 is unknown and passes both tests, so it never lowers the tier.
  if (device.memoryMb > 0 && device.memoryMb < kLowMemoryMb) {
    tier = 0;
  } else if (device.memoryMb > 0 && device.memoryMb < kMediumMemoryMb) {
    tier = std::min(tier, 1);
  }
  // Every pixel costs CPU time on a software renderer: MSAA quadruples it.
  if (isSoftwareRenderer(device.glRenderer)) tier = std::min(tier, 1);
  // Applied last, as a step down from what the other checks left. With 2048 MB and a 30 ms frame
  // the tier goes from 2 to 1 to 0, "low".
  if (device.frameMs > kSlowFrameMs) tier = std::max(tier - 1, 0);
  return names[static_cast<size_t>(tier)];
}

}  // namespace bl
