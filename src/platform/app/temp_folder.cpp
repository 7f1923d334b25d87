/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents on destruction.
 */
#include "platform/app/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace bl {

namespace fs = std::filesystem;

bool TempFolder::create(const std::string& prefix, std::string& error) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer.
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) {
    error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
    return false;
  }
  path_ = buffer.data();
  return true;
}

TempFolder::~TempFolder() {
  // The path stays empty unless create succeeded, so there is nothing to remove.
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace bl
