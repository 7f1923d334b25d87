#include "capture/capture_folder.h"

#include <system_error>

namespace busline {

std::filesystem::path makeFreshCaptureFolder(const std::filesystem::path& captures, const std::string& prefix,
                                             std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(captures, code);
  if (code) {
    error = captures.string() + ": " + code.message();
    return {};
  }
  for (int n = 1;; ++n) {
    const std::filesystem::path candidate = captures / (prefix + std::to_string(n));
    // create_directory says false for a folder already there: that one belongs to an earlier run.
    if (std::filesystem::create_directory(candidate, code)) return candidate;
    if (code) {
      error = candidate.string() + ": " + code.message();
      return {};
    }
  }
}

}  // namespace busline
