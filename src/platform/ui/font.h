#pragma once
// A TrueType font ("font:DejaVuSans"), read with stb_truetype. Metrics scale
// with the font size (one em); glyph pictures are made on first use at whole
// pixel sizes into one alpha atlas that every text of the font shares.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/asset_library.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/render/texture.h"

namespace bl {

struct GlyphBitmap {
  int width = 0, height = 0;  // px
  int left = 0, top = 0;      // px from the pen to the top-left corner, y down
  std::vector<uint8_t> alpha;  // rows from the top
};

class Font : public Asset {
 public:
  static constexpr const char* kAssetKind = "font";
  static constexpr int kAtlasSize = 1024;  // px, first atlas side; it grows once to twice that
  static constexpr int kMaxPixelSize = 256;  // px; larger text scales this up

  // nullptr with `error` naming the file when it cannot be read or is no font.
  static std::shared_ptr<Font> loadFile(const std::string& path, std::string& error);
  static std::shared_ptr<Font> fromData(std::vector<uint8_t> data, const std::string& name, std::string& error);
  ~Font() override;

  // In the units of `size` (the em).
  float ascent(float size) const;
  float descent(float size) const;  // below the baseline: negative
  float lineHeight(float size) const;
  float advance(uint32_t codepoint, float size) const;
  float kerning(uint32_t left, uint32_t right, float size) const;
  bool hasGlyph(uint32_t codepoint) const;

  GlyphBitmap bitmap(uint32_t codepoint, float pixelSize) const;

  struct Glyph {
    Rect uv;     // in the atlas
    Vec2 offset;  // px from the pen (on the baseline) to the bottom-left corner
    Vec2 size;    // px
  };
  // The glyph at a whole pixel size, put in the atlas if it is not there yet.
  const Glyph& glyph(uint32_t codepoint, int pixelSize);
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  // Bumped when the atlas was cleared: earlier glyphs' places are gone.
  uint64_t atlasGeneration() const { return generation_; }

 private:
  struct Impl;
  Font();
  void clearAtlas(int size);

  std::unique_ptr<Impl> impl_;
  std::shared_ptr<Texture> atlas_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // px, packing from the top-left
  uint64_t generation_ = 1;
};

// Where font files are looked for, in order: the assets' fonts/ folder, then the system's DejaVu folder.
std::shared_ptr<Font> loadFontByName(const std::string& assetsFolder, const std::string& name, std::string& error);

}  // namespace bl
