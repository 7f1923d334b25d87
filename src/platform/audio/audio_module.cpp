/*
 * Registers the audio system and its components, and installs the loader that turns a clip name
 * into an AudioClip. The loader tries a file in the assets, then a built file, then synthesis, and
 * ends with a null pointer and `error` set when none of them applies. It runs later than the
 * registration, so it holds its own copies of the two folder paths and a reference to the engine,
 * which must outlive it.
 */
#include "platform/audio/audio_module.h"

#include <cstdlib>
#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"

#ifndef BUSLINE_SOUNDS_DIR
#define BUSLINE_SOUNDS_DIR "sounds"
#endif

namespace bl {
namespace {

// Clip names come from data files: keep them inside the sounds folder.
bool safeClipName(const std::string& name) {
  // A leading slash matters because joining a folder with an absolute path drops the folder.
  // Looking at whole path parts refuses "a/../b" but accepts "a..b".
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(name)) {
    if (part == ".." || part == ".") return false;
  }
  return name.find('\0') == std::string::npos;
}

}  // namespace

std::string defaultBuiltSoundsFolder() {
  if (const char* env = std::getenv("BUSLINE_SOUNDS"); env && *env) return env;
  return BUSLINE_SOUNDS_DIR;
}

void registerAudioModule(Engine& engine, AudioSettings settings) {
  if (settings.assetsFolder.empty()) settings.assetsFolder = BUSLINE_ASSETS_DIR;
  if (settings.builtSoundsFolder.empty()) settings.builtSoundsFolder = defaultBuiltSoundsFolder();
  // Both paths are taken before settings is moved into the audio system below.
  const std::filesystem::path soundsFolder = std::filesystem::path(settings.assetsFolder) / "sounds";
  const std::filesystem::path builtFolder = settings.builtSoundsFolder;
  engine.addSystem<AudioSystem>(engine, std::move(settings));
  engine.types().add<AudioSource>("AudioSource");
  engine.types().add<AudioListener>("AudioListener");
  engine.assets().registerKind<AudioClip>([&engine, soundsFolder, builtFolder](const std::string& name,
                                                                                     std::string& error) {
    if (!safeClipName(name)) {
      error = "'" + name + "' is not a clip name (letters, digits and folders inside " +
              soundsFolder.string() + ")";
      return std::shared_ptr<AudioClip>();
    }
    const std::filesystem::path file = soundsFolder / (name + ".wav");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      std::shared_ptr<AudioClip> clip = openWav(file, error);
      if (clip) clip->assetName = name;
      // Returned even when null: an asset file that exists but cannot be opened is not replaced by
      // the built-in sound.
      return clip;
    }
    const bool builtIn = isSynthesizedClip(name);
    const std::filesystem::path builtFile = builtFolder / (name + ".wav");
    if (builtIn && std::filesystem::exists(builtFile, ec)) {
      // Kept apart from `error`, since synthesis may still succeed.
      std::string builtError;
      if (std::shared_ptr<AudioClip> clip = openWav(builtFile, builtError)) {
        clip->assetName = name;
        return clip;
      }
      engine.log().warning("built-in sound file unusable, synthesising '" + name + "' instead: " + builtError);
    }
    // Without a built file (a build that skipped it): made now, as the build would have.
    if (std::shared_ptr<AudioClip> built = synthesizeClip(name)) return built;
    error = "no sound file " + file.string() + " and no built-in sound of that name";
    return std::shared_ptr<AudioClip>();
  });
}

}  // namespace bl
