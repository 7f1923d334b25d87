/*
 * Checks names that data gives for packaged files and reads such files whole through SDL. The two
 * are separate steps: readPackagedFile opens the path as it gets it and does not check the name,
 * so a caller with a name from data must do that first.
 */
#include "platform/web/streaming_assets.h"

#include <SDL_rwops.h>

namespace bl {

std::string defaultStreamingAssetsFolder() {
  return BUSLINE_STREAMING_ASSETS_DIR;
}

bool isSafeStreamingAssetName(std::string_view name, std::string& why) {
  if (name.empty()) {
    why = "is empty";
    return false;
  }
  if (name.front() == '/') {
    why = "is an absolute path";
    return false;
  }
  for (char c : name) {
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and
    // count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      why = "holds a control character";
      return false;
    }
    if (c == '\\') {
      why = "holds a backslash";
      return false;
    }
  }
  if (name.find(':') != std::string_view::npos) {
    why = "holds a ':' (an address or a drive, not a file name)";
    return false;
  }
  size_t start = 0;
  // Compares whole parts between slashes, so "a/../b" is refused while "a..b" passes. After a
  // trailing slash start equals the size, which gives one last empty part.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") {
      why = "climbs out of the folder with '..'";
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool readPackagedFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + SDL_GetError();
    return false;
  }
  const Sint64 size = SDL_RWsize(file);
  bool ok = true;
  if (size < 0) {
    error = "cannot tell the size of " + path + ": " + SDL_GetError();
    ok = false;
  } else if (static_cast<uint64_t>(size) > kMaxPackagedFileBytes) {
    error = path + " is " + std::to_string(size) + " bytes, more than the " +
            std::to_string(kMaxPackagedFileBytes) + " a packaged file may have";
    ok = false;
  } else {
    bytes.assign(static_cast<size_t>(size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
      // A read may return less than was asked for, so it repeats until the buffer is full or
      // nothing more comes.
      const size_t got = SDL_RWread(file, bytes.data() + done, 1, bytes.size() - done);
      if (got == 0) break;
      done += got;
    }
    if (done != bytes.size()) {
      error = "cannot read all of " + path + ": " + SDL_GetError();
      ok = false;
    }
  }
  SDL_RWclose(file);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace bl
