// Animation data: the bytes are read both as a clip and as an animator controller whose clips
// are all the clip read from the same bytes.
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/anim/anim_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false, true);
  if (json.is_discarded()) return 0;
  std::vector<bl::LoadError> errors;
  std::shared_ptr<bl::AnimClip> clip = bl::clipFromJson(json, "fuzz.json", errors);
  bl::ClipLookup lookup = [&clip](const std::string& name, std::string& error) {
    if (!clip) error = "no clip " + name;
    return clip;
  };
  (void)bl::controllerFromJson(json, "fuzz.json", lookup, errors);
  return 0;
}
