#pragma once
// A fresh folder under the system's temporary folder, removed with its contents
// when this object ends. Headless runs keep their saved progress there, so a
// test never reads or writes the player's own.
#include <string>

namespace bl {

class TempFolder {
 public:
  TempFolder() = default;
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Makes the folder; false with `error` when it cannot be made.
  bool create(const std::string& prefix, std::string& error);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bl
