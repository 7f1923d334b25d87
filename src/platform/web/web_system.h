#pragma once
// Web requests and the connectivity probe. Requests read local files (the
// streaming assets) and complete at the start of a later frame; addresses on
// the network fail with an error without any socket being opened. The probe
// answers what the run's simulation says, and "offline" when nothing does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/web/web_request.h"

namespace bl {

class Engine;

class WebSystem : public EngineSystem {
 public:
  explicit WebSystem(std::string streamingAssetsFolder);

  // The packaged streaming-assets folder; file names are joined to it with "/".
  const std::string& streamingAssetsPath() const { return streamingAssets_; }
  void setStreamingAssetsPath(std::string folder);

  std::shared_ptr<WebRequest> get(const std::string& url);
  // As get, and the file is decoded as a PNG or JPEG picture; other data fails the request.
  std::shared_ptr<WebRequest> getTexture(const std::string& url);

  void setConnectivityAnswer(std::function<bool()> answer) { connectivity_ = std::move(answer); }
  bool internetReachable() const { return connectivity_ ? connectivity_() : false; }

  size_t pendingRequests() const { return pending_.size(); }

  void onBeginFrame() override;

 private:
  static void complete(WebRequest& request);

  std::string streamingAssets_;
  std::function<bool()> connectivity_;
  std::vector<std::shared_ptr<WebRequest>> pending_;
};

// The engine's web system, or nullptr for an engine set up without one.
WebSystem* webSystem(Engine& engine);

}  // namespace bl
