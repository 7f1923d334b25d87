#pragma once
// The second video-ads SDK: initialise with a game id, ask whether a placement
// is ready, show it and hear whether it was finished, skipped or failed.
// Results come on the main thread at the start of a frame.
#include <functional>
#include <string>

namespace bl::ads {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);

class VideoAds {
 public:
  virtual ~VideoAds() = default;
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  // The default placement.
  virtual bool isReady() const = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  // `result` may be empty (nobody listens).
  virtual void show(const std::string& placement, std::function<void(ShowResult)> result) = 0;
};

}  // namespace bl::ads
