/*
 * Plugs animation into the engine: the component type, the system that steps it, and one loader
 * for each asset kind. Loading a controller calls back into the asset library for its clips.
 */
#include "platform/anim/anim_module.h"

#include "platform/anim/anim_files.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_system.h"
#include "platform/core/engine.h"

namespace bl {

void registerAnimModule(Engine& engine, AnimSettings settings) {
  std::filesystem::path folder = settings.assetsFolder.empty() ? BUSLINE_ASSETS_DIR : settings.assetsFolder;
  engine.types().add<Animator>("Animator");
  engine.addSystem<AnimatorSystem>();
  AssetLibrary& assets = engine.assets();
  // The loaders are kept by the library and run after this call has returned, so each holds its
  // own copy of `folder`.
  assets.registerKind<AnimClip>(
      [folder](const std::string& name, std::string& error) { return loadClipFile(folder, name, error); });
  // Clips named by a controller come through the library, so each is read once and shared.
  assets.registerKind<AnimatorController>([folder, &assets](const std::string& name, std::string& error) {
    ClipLookup clips = [&assets](const std::string& clip, std::string& clipError) {
      return assets.get<AnimClip>(clip, &clipError);
    };
    return loadControllerFile(folder, name, clips, error);
  });
}

}  // namespace bl
