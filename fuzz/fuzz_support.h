#pragma once
// Shared by the fuzz targets: each one hands the bytes to a real reader, and a clear error is a
// pass. A crash, a hang, a sanitizer report or an allocation over the limit given to the fuzzer
// (scripts/fuzz.sh sets 256 MB) is a failure.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bl::fuzz {

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A private folder for readers that take a file path; one per fuzzing process.
inline const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("busline-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

inline std::filesystem::path writeScratch(const std::string& relative, const uint8_t* data, size_t size) {
  std::filesystem::path file = scratchFolder() / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

}  // namespace bl::fuzz
