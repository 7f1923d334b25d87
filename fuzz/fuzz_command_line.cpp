// The command line: the bytes are split at NUL characters into arguments.
#include <vector>

#include "fuzz_support.h"
#include "platform/app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"busline"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  args.push_back(current);
  (void)bl::parseCommandLine(args);
  return 0;
}
