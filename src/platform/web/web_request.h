#pragma once
// One request for a file by address. It is answered on a frame after the one
// that made it (as a phone's request would be), so callers check `isDone()`
// once a frame. Only local files are ever read: this build opens no network
// connection, and an address on the network is answered with an error.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace bl {

class WebRequest {
 public:
  enum class Want { Bytes, Texture };

  WebRequest(std::string url, Want want) : url_(std::move(url)), want_(want) {}

  const std::string& url() const { return url_; }
  Want want() const { return want_; }
  bool isDone() const { return done_; }
  // Empty while pending and after success.
  const std::string& error() const { return error_; }
  bool succeeded() const { return done_ && error_.empty(); }
  const std::vector<uint8_t>& data() const { return data_; }
  // The decoded picture of a texture request that succeeded; nullptr otherwise.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  void succeed(std::vector<uint8_t> data, std::shared_ptr<Texture> texture);
  void fail(std::string error);

 private:
  std::string url_;
  Want want_;
  bool done_ = false;
  std::string error_;
  std::vector<uint8_t> data_;
  std::shared_ptr<Texture> texture_;
};

// The local path an address names: "file://" + path, or a plain path. Empty
// with `error` set for an address on the network or with an unknown scheme.
std::string localPathOf(const std::string& url, std::string& error);

}  // namespace bl
