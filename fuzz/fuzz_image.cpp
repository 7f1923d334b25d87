// PNG and JPEG images, decoded into textures.
#include "fuzz_support.h"
#include "platform/render/image_file.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)bl::decodeImage(data, size, error);
  return 0;
}
