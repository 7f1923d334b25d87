#include "platform/storage/store_system.h"

#include "platform/core/engine.h"

namespace bl {

StoreSystem::StoreSystem(Engine& engine, const std::filesystem::path& file)
    : store_(file, [&engine](const std::string& message) { engine.log().error(message); }) {}

// Exit counts as the end of a frame: nothing acknowledged is lost.
StoreSystem::~StoreSystem() { store_.saveIfChanged(); }

KeyValueStore* savedProgress(Engine& engine) {
  StoreSystem* s = engine.system<StoreSystem>();
  return s ? &s->store() : nullptr;
}

}  // namespace bl
