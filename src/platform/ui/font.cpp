/*
 * Reads a TrueType font through stb_truetype and serves its metrics, glyph pictures and a shared
 * glyph atlas. fromData() takes over the bytes, works out the em size and makes an empty atlas;
 * loadFile() and loadFontByName() lead to it. glyph() then fills the atlas on demand in rows
 * called shelves, left to right and top to bottom. When no room is left below, the atlas is
 * cleared and its generation rises, which voids the glyph places handed out before.
 */
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace bl {

struct Font::Impl {
  // The font info points into these bytes, so they must stay in place and unchanged as long as the
  // font lives.
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  float unitsPerEm = 1;
  float scale(float size) const { return size / unitsPerEm; }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromData(std::vector<uint8_t> data, const std::string& name, std::string& error) {
  std::shared_ptr<Font> font(new Font());
  Impl& f = *font->impl_;
  f.data = std::move(data);
  const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
    error = "'" + name + "' is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
  // The scale for an em of one pixel is one over the units per em: with 2048 units it is 1/2048,
  // and inverting it gives 2048 back.
  const float emScale = stbtt_ScaleForMappingEmToPixels(&f.info, 1);
  f.unitsPerEm = emScale > 0 ? 1 / emScale : 1;
  font->clearAtlas(kAtlasSize);
  return font;
}

std::shared_ptr<Font> Font::loadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read font file '" + path + "'";
    return nullptr;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromData(std::move(data), path, error);
}

float Font::ascent(float size) const { return impl_->ascent * impl_->scale(size); }
float Font::descent(float size) const { return impl_->descent * impl_->scale(size); }
float Font::lineHeight(float size) const {
  // Descent is negative, so subtracting it adds the depth below the baseline: 1900, -500 and a gap
  // of 0 make 2400 units.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scale(size);
}

float Font::advance(uint32_t codepoint, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
  return advance * impl_->scale(size);
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
         impl_->scale(size);
}

bool Font::hasGlyph(uint32_t codepoint) const {
  // Index 0 stands for a missing glyph.
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap Font::bitmap(uint32_t codepoint, float pixelSize) const {
  GlyphBitmap out;
  const float s = impl_->scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1, &y1);
  out.width = std::max(0, x1 - x0);
  out.height = std::max(0, y1 - y0);
  out.left = x0;
  out.top = y0;
  // A glyph without ink, such as a space, has an empty box and returns with no alpha bytes.
  if (out.width == 0 || out.height == 0) return out;
  out.alpha.resize(static_cast<size_t>(out.width) * out.height);
  stbtt_MakeCodepointBitmap(&impl_->info, out.alpha.data(), out.width, out.height, out.width, s, s,
                            static_cast<int>(codepoint));
  return out;
}

void Font::clearAtlas(int size) {
  if (!atlas_) {
    atlas_ = Texture::create(size, size, TextureFormat::Alpha8);
    atlas_->wrap = TextureWrap::Clamp;
  } else {
    // The texture object itself is kept, so holders of the atlas pointer go on seeing the current
    // atlas.
    atlas_->reset(size, size, TextureFormat::Alpha8);
  }
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++generation_;
}

const Font::Glyph& Font::glyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The size is at most 256 and fits in the low 16 bits, with the codepoint above it: 65 at 32 px
  // gives 65 * 65536 + 32.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const GlyphBitmap b = bitmap(codepoint, static_cast<float>(pixelSize));
  constexpr int kPad = 1;  // px between glyphs, so bilinear sampling stays inside
  const int side = atlas_->width();
  if (shelfX_ + b.width + kPad > side) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_ + kPad;
    shelfHeight_ = 0;
  }
  if (shelfY_ + b.height + kPad > side) {
    // Full: start again (once bigger); glyphs come back as texts ask for them.
    clearAtlas(side < 2 * kAtlasSize ? side * 2 : side);
    // Packs again from the top-left corner, since clearAtlas() has also reset the shelf position.
    return glyph(codepoint, pixelSize);
  }
  Glyph g;
  const int atlasSide = atlas_->width();
  // The atlas rows go from the bottom up; shelves are packed from the top down.
  const int bottom = atlasSide - shelfY_ - b.height;
  if (b.width > 0 && b.height > 0) {
    std::vector<uint8_t> flipped(b.alpha.size());
    for (int row = 0; row < b.height; ++row) {
      // Row 0, the top of the picture, lands in the last row of the copy.
      std::copy_n(&b.alpha[static_cast<size_t>(row) * b.width], b.width,
                  &flipped[static_cast<size_t>(b.height - 1 - row) * b.width]);
    }
    atlas_->setRegion(shelfX_, bottom, b.width, b.height, flipped.data(), flipped.size());
  }
  const float inv = 1.0f / static_cast<float>(atlasSide);
  g.uv = {shelfX_ * inv, bottom * inv, b.width * inv, b.height * inv};
  // Turns the y-down picture position into a y-up one: a top of -18 with height 20 ends 2 px below
  // the baseline, so the offset is -2.
  g.offset = {static_cast<float>(b.left), static_cast<float>(-(b.top + b.height))};
  g.size = {static_cast<float>(b.width), static_cast<float>(b.height)};
  shelfX_ += b.width + kPad;
  shelfHeight_ = std::max(shelfHeight_, b.height);
  // The reference survives growth of the map but not clearAtlas(), which a later glyph() call can
  // trigger.
  return glyphs_.emplace(key, g).first->second;
}

std::shared_ptr<Font> loadFontByName(const std::string& assetsFolder, const std::string& name, std::string& error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates;
  if (!assetsFolder.empty()) candidates.push_back(fs::path(assetsFolder) / "fonts" / (name + ".ttf"));
  candidates.push_back(fs::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf"));
  std::string tried;
  for (const fs::path& p : candidates) {
    std::error_code ec;
    // The first file that exists decides: if it fails to load, later candidates are not tried.
    if (fs::exists(p, ec)) return Font::loadFile(p.string(), error);
    tried += (tried.empty() ? "" : ", ") + p.string();
  }
  error = "no font '" + name + "' (looked for " + tried + ")";
  return nullptr;
}

}  // namespace bl
