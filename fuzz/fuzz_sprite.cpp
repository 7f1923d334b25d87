// Sprite data: the atlas index (sprite names, rectangles, borders) read beside a tiny atlas image.
#include <cstring>

#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool image = [] {
    // A 1x1 opaque PNG: the index's rectangles are checked against its size.
    static const uint8_t png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                  0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                                  0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
                                  0xd7, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xdd, 0x8d,
                                  0xb0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    bl::fuzz::writeScratch("sprites/atlas.png", png, sizeof png);
    return true;
  }();
  (void)image;
  bl::fuzz::writeScratch("sprites/atlas.json", data, size);
  bl::Engine engine;
  bl::registerSpriteKind(engine, (bl::fuzz::scratchFolder() / "sprites").string());
  std::string error;
  for (const char* name : {"adChoices", "arrowLeft", "pedal"}) (void)engine.assets().get<bl::Sprite>(name, &error);
  return 0;
}
