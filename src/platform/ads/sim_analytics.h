#pragma once
// The analytics SDK simulated on this machine: dependency checks finish on
// one worker thread, in the order they were started, so events keep their
// order; each event is appended as one JSON line to analytics.jsonl in the
// run's data folder.
#include <filesystem>
#include <memory>

#include "platform/ads/analytics.h"

namespace bl::ads {

// An empty `dataFolder` keeps the events in memory only.
std::unique_ptr<Analytics> makeSimulatedAnalytics(std::filesystem::path dataFolder);

}  // namespace bl::ads
