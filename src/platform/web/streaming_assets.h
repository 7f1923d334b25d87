#pragma once
// The streaming assets: files packaged with the game that it reads whole at
// run time (the level cards, the clip frames). They are read through SDL so
// that the same code reads them from a folder on the desktop and from inside
// an Android package, where the folder's path is relative to the package.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// The folder the build packages them into.
std::string defaultStreamingAssetsFolder();

// A name data may give for a file inside the streaming assets: relative, with
// no ".." part, no backslash, no address scheme and no control characters.
// False with `why` saying what is wrong with it.
bool isSafeStreamingAssetName(std::string_view name, std::string& why);

// Files above this size are refused rather than read into memory.
inline constexpr size_t kMaxPackagedFileBytes = 32u << 20;

// Reads the whole file; false with `error` naming the path and the reason.
bool readPackagedFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace bl
