/*
 * Builds a time-stamped picture name and probes a folder for a variant not yet in use.
 */
#include "capture/gallery_file.h"

#include <system_error>

namespace busline {

std::string galleryBaseName(const std::tm& localTime) {
  char stamp[32];
  const size_t length = std::strftime(stamp, sizeof stamp, "%m%d%Y%H%M%S", &localTime);
  return "Busline" + std::string(stamp, length);
}

std::filesystem::path freeGalleryPath(const std::filesystem::path& folder, const std::string& baseName) {
  std::filesystem::path candidate = folder / (baseName + ".png");
  std::error_code error;
  // A check that fails also reads as false, so the loop ends with the current candidate instead of
  // throwing.
  for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
    candidate = folder / (baseName + "-" + std::to_string(n) + ".png");
  }
  return candidate;
}

}  // namespace busline
