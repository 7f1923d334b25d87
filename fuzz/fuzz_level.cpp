// Level files (assets/levels/levelNN.json), through the same reader the Level scene uses.
#include <vector>

#include "content/levels/level_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::path file = bl::fuzz::writeScratch("levels/level01.json", data, size);
  std::vector<bl::LoadError> errors;
  (void)busline::loadLevelFile(file.string(), errors);
  return 0;
}
