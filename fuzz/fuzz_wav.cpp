// WAV sound files: the whole decode and the layout-only open that streams later.
#include <span>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)bl::parseWav(std::span<const uint8_t>(data, size), "fuzz.wav", error);
  std::filesystem::path file = bl::fuzz::writeScratch("sounds/fuzz.wav", data, size);
  (void)bl::openWav(file, error);
  return 0;
}
