#pragma once
// Where a picture the player keeps is written: <pictures>/Busline/Busline<MMddyyyyHHmmss>.png.
// A second picture in the same second gets a "-2", "-3"... suffix instead of replacing the first.
#include <ctime>
#include <filesystem>
#include <string>

namespace busline {

// "Busline" + the local time as MMddyyyyHHmmss, without the extension.
std::string galleryBaseName(const std::tm& localTime);
// The first name in `folder` for `baseName` that no file has yet.
std::filesystem::path freeGalleryPath(const std::filesystem::path& folder, const std::string& baseName);

}  // namespace busline
