// Scene and template files: the bytes are both a scene and the template "Prefabs/Fuzz", so that
// instances of itself, deep nesting and every field reader of the engine's types are reached.
#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool folders = [] {
    std::filesystem::create_directories(bl::fuzz::scratchFolder() / "scenes");
    return true;
  }();
  (void)folders;
  bl::fuzz::writeScratch("scenes/Fuzz.json", data, size);
  bl::fuzz::writeScratch("templates/Prefabs/Fuzz.json", data, size);
  bl::Engine engine;
  bl::registerPhysicsModule(engine);
  engine.addAssetFolder(bl::fuzz::scratchFolder().string());
  engine.scenes().loadSceneNow("Fuzz");
  bl::LoadContext ctx(engine, "Prefabs/Fuzz");
  if (bl::Object* root = engine.templates().build("Prefabs/Fuzz", ctx)) engine.destroyImmediate(root);
  return 0;
}
