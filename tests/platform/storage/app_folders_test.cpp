/*
 * Checks where the app puts its data, pictures, captures and progress file for given environment
 * variables. ScopedEnv sets or clears a variable for one scope, and the folder functions are
 * called while it is alive, so the results do not depend on the machine running the tests. The
 * environment belongs to the whole process, so these tests must not run on parallel threads of one
 * process.
 */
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
    // The old value is copied into a string because the setenv or unsetenv below may invalidate
    // the pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null removes the variable while "" sets it to an empty value; the tests need both states.
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, possibly after a later change.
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
  // Just the pointer is kept, so the name must outlive the object; string literals do.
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
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // compile here.
  for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    SCOPED_TRACE(xdgValue == nullptr ? "unset" : xdgValue);
    ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
    EXPECT_EQ(defaultDataFolder(), fs::path("/home/player/.local/share/busline"));
  }
}

TEST(AppFolders, CurrentFolderWithoutHome) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  for (const char* homeValue : {static_cast<const char*>(nullptr), ""}) {
    // An empty HOME has to count as unset, or the folder would be built on an empty path.
    ScopedEnv home("HOME", homeValue);
    EXPECT_EQ(defaultDataFolder(), fs::current_path() / "busline-data");
  }
}

TEST(AppFolders, ProgressFileIsInTheDataFolder) {
  EXPECT_EQ(progressFile("/data/busline"), fs::path("/data/busline/progress.json"));
  EXPECT_EQ(progressFile("rel"), fs::path("rel/progress.json"));
}



TEST(AppFolders, AChosenDataFolderHoldsEveryFolder) {
  // A run's --data-dir must keep pictures and captures out of the user's own folders.
  ScopedEnv pictures("XDG_PICTURES_DIR", "/home/player/Pictures");
  const AppFolders folders = appFoldersFor("/tmp/run");
  EXPECT_EQ(folders.data, fs::path("/tmp/run"));
  EXPECT_EQ(folders.pictures, fs::path("/tmp/run/Pictures"));
  EXPECT_EQ(folders.captures, fs::path("/tmp/run/captures"));
}

TEST(AppFolders, DefaultPicturesFolder) {
  struct Case {
    const char* xdgPictures;
    const char* home;
    fs::path expected;
  };
  // Fixed for the whole loop: captures stay under it in each case, and pictures fall back to it
  // when neither other variable is set.
  ScopedEnv xdgData("XDG_DATA_HOME", "/xdg/data");
  // An absolute pictures folder is taken as it is, a relative one is passed over for HOME, and
  // without HOME the data folder gets a Pictures folder of its own.
  for (const Case& c : {Case{"/shots", "/home/player", "/shots"},
                        Case{"relative", "/home/player", "/home/player/Pictures"},
                        Case{nullptr, "/home/player", "/home/player/Pictures"},
                        Case{nullptr, nullptr, "/xdg/data/busline/Pictures"}}) {
    SCOPED_TRACE(c.expected.string());
    ScopedEnv pictures("XDG_PICTURES_DIR", c.xdgPictures);
    ScopedEnv home("HOME", c.home);
    // The empty path stands for no chosen data folder, so the defaults apply.
    const AppFolders folders = appFoldersFor({});
    EXPECT_EQ(folders.pictures, c.expected);
    EXPECT_EQ(folders.captures, fs::path("/xdg/data/busline/captures"));
  }
}

}  // namespace
}  // namespace bl
