// Input scripts given with --script: JSON lines of timed actions.
#include "fuzz_support.h"
#include "platform/app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Script script;
  std::string error;
  (void)script.parse(bl::fuzz::text(data, size), "fuzz.jsonl", error);
  return 0;
}
