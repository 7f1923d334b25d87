/*
 * Gives each test its own engine, with progress kept in a temporary folder that is deleted
 * afterwards. Constants outlives a test, so it is reset both before the test body and after it.
 * The folder is declared ahead of the engine, so it exists when the store gets its path and is
 * removed only after the engine is destroyed.
 */
#pragma once
// A fresh engine with saved progress in a scratch folder, and the game state
// put back to its process-start values, for each test.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/key_value_store.h"
#include "platform/storage/store_system.h"
#include "state/constants.h"

namespace busline::test {

inline constexpr double kSoundFrame = 1.0 / 60;  // s, one frame of the sound tests

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "busline-state-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so it needs a writable
    // buffer, and path_ is taken after the call.
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class StateTest : public ::testing::Test {
 protected:
  StateTest() {
    Constants::resetForTests();
    engine.log().setPrintLevel(bl::LogLevel::Error);
    engine.addSystem<bl::StoreSystem>(engine, folder.path() / "progress.json");
  }
  ~StateTest() override { Constants::resetForTests(); }

  bl::KeyValueStore& store() { return *bl::savedProgress(engine); }
  int errorCount() { return engine.log().count(bl::LogLevel::Error); }
  bool loggedErrorContaining(const std::string& part) {
    for (const auto& e : engine.log().entries()) {
      if (e.level == bl::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

  ScratchFolder folder;
  bl::Engine engine;
};

}  // namespace busline::test
