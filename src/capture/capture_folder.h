#pragma once
// Sub-folders of the captures folder: each recording run gets a fresh one
// (<captures>/<prefix><n>, the first n not taken), so nothing earlier is overwritten.
#include <filesystem>
#include <string>

namespace busline {

// Creates and returns the folder; empty with `error` set when it cannot be created.
std::filesystem::path makeFreshCaptureFolder(const std::filesystem::path& captures, const std::string& prefix,
                                             std::string& error);

}  // namespace busline
