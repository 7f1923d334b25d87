// The saved-progress file: a damaged one must read as an empty or partial store, never crash,
// and saving over it must still work.
#include "fuzz_support.h"
#include "platform/storage/key_value_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::path file = bl::fuzz::writeScratch("store/prefs.json", data, size);
  bl::KeyValueStore store(file, [](const std::string&) {});
  (void)store.getInt("Level");
  store.setInt("Level", 3);
  store.saveIfChanged();
  return 0;
}
