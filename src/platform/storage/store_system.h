#pragma once
// Keeps the saved progress for the engine and writes it at the end of every
// frame in which something changed.
#include <filesystem>

#include "platform/core/engine_system.h"
#include "platform/storage/key_value_store.h"

namespace bl {

class Engine;

class StoreSystem : public EngineSystem {
 public:
  StoreSystem(Engine& engine, const std::filesystem::path& file);
  ~StoreSystem() override;

  KeyValueStore& store() { return store_; }
  void onEndFrame() override { store_.saveIfChanged(); }

 private:
  KeyValueStore store_;
};

// The engine's saved progress (nullptr when the engine has none).
KeyValueStore* savedProgress(Engine& engine);

}  // namespace bl
