// Writes the game's built-in sounds as WAV files: synth_sounds OUT_FOLDER [NAME...]
// (all of them when no names are given), for listening and for shipping.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: synth_sounds OUT_FOLDER [NAME...]\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::cerr << "synth_sounds: cannot create " << folder.string() << ": " << ec.message() << "\n";
    return 1;
  }
  std::vector<std::string> names(argv + 2, argv + argc);
  if (names.empty()) names = bl::synthesizedClipNames();
  int failures = 0;
  for (const std::string& name : names) {
    auto clip = bl::synthesizeClip(name);
    if (!clip) {
      std::cerr << "synth_sounds: no built-in sound named '" << name << "'\n";
      ++failures;
      continue;
    }
    std::string error;
    if (!bl::writeWav(folder / (name + ".wav"), *clip, error)) {
      std::cerr << "synth_sounds: " << error << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
