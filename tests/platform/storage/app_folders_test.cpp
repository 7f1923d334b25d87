#include "platform/storage/app_folders.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace bl {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppFolders, XdgDataHomeComesFirst) {
  ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(defaultDataFolder(), fs::path("/xdg/data/busline"));
}

TEST(AppFolders, HomeWhenXdgDataHomeIsUnsetEmptyOrRelative) {
  ScopedEnv home("HOME", "/home/player");
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    SCOPED_TRACE(xdgValue == nullptr ? "unset" : xdgValue);
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(defaultDataFolder(), fs::path("/home/player/.local/share/busline"));
  }
}

TEST(AppFolders, CurrentFolderWithoutHome) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  for (const char* homeValue : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnv home("HOME", homeValue);
    EXPECT_EQ(defaultDataFolder(), fs::current_path() / "busline-data");
  }
}

TEST(AppFolders, ProgressFileIsInTheDataFolder) {
  EXPECT_EQ(progressFile("/data/busline"), fs::path("/data/busline/progress.json"));
  EXPECT_EQ(progressFile("rel"), fs::path("rel/progress.json"));
}

}  // namespace
}  // namespace bl
