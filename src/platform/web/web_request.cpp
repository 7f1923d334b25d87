/*
 * Records how a request ended and turns its address into a local path. succeed and fail each set
 * the whole outcome, so data and an error are not held together.
 */
#include "platform/web/web_request.h"

#include <cctype>

namespace bl {

void WebRequest::succeed(std::vector<uint8_t> data, std::shared_ptr<Texture> texture) {
  done_ = true;
  error_.clear();
  data_ = std::move(data);
  texture_ = std::move(texture);
}

void WebRequest::fail(std::string error) {
  done_ = true;
  // An empty reason is replaced, because succeeded() takes an empty error for success.
  error_ = error.empty() ? "request failed: " + url_ : std::move(error);
  data_.clear();
  texture_.reset();
}

std::string localPathOf(const std::string& url, std::string& error) {
  if (url.empty()) {
    error = "empty address";
    return {};
  }
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  std::string name = url.substr(0, scheme);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "file") {
    std::string path = url.substr(scheme + 3);
    if (path.empty()) error = "no file named in " + url;
    return path;
  }
  if (name == "http" || name == "https" || name == "ftp" || name == "ws" || name == "wss") {
    error = "no network access: " + url + " was not requested (this build reads local files only)";
  } else {
    error = "unsupported address scheme '" + name + "' in " + url;
  }
  return {};
}

}  // namespace bl
