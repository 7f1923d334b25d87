/*
 * Queues requests for files and answers them at the start of a later frame. get and getTexture
 * only create a request and share it between the caller and the pending list; onBeginFrame then
 * takes the list and completes each request by resolving its path, reading the file and, for
 * textures, decoding it. A failure at any of these steps ends the request with an error.
 */
#include "platform/web/web_system.h"

#include "platform/core/engine.h"
#include "platform/render/image_file.h"
#include "platform/web/streaming_assets.h"

namespace bl {

WebSystem::WebSystem(std::string streamingAssetsFolder) {
  setStreamingAssetsPath(std::move(streamingAssetsFolder));
}

void WebSystem::setStreamingAssetsPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // A lone "/" is kept, since stripping it would leave an empty path; "assets//" becomes "assets".
  streamingAssets_ = std::move(folder);
}

std::shared_ptr<WebRequest> WebSystem::get(const std::string& url) {
  auto request = std::make_shared<WebRequest>(url, WebRequest::Want::Bytes);
  pending_.push_back(request);
  return request;
}

std::shared_ptr<WebRequest> WebSystem::getTexture(const std::string& url) {
  auto request = std::make_shared<WebRequest>(url, WebRequest::Want::Texture);
  pending_.push_back(request);
  return request;
}

void WebSystem::onBeginFrame() {
  // Only requests made in earlier frames: one made while these complete waits for the next frame.
  std::vector<std::shared_ptr<WebRequest>> due;
  // The swap also keeps the loop's list from changing if a request is added meanwhile.
  due.swap(pending_);
  for (auto& request : due) complete(*request);
}

void WebSystem::complete(WebRequest& request) {
  std::string error;
  const std::string path = localPathOf(request.url(), error);
  if (path.empty()) {
    request.fail(error);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!readPackagedFile(path, bytes, error)) {
    request.fail(error);
    return;
  }
  std::shared_ptr<Texture> texture;
  if (request.want() == WebRequest::Want::Texture) {
    texture = decodeImage(bytes.data(), bytes.size(), error);
    if (!texture) {
      request.fail(path + " is not a picture: " + error);
      return;
    }
  }
  // For a byte request the texture is still null here.
  request.succeed(std::move(bytes), std::move(texture));
}

WebSystem* webSystem(Engine& engine) {
  return engine.system<WebSystem>();
}

}  // namespace bl
