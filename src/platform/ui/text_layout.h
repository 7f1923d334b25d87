#pragma once
// Places the characters of a text in a rectangle: lines broken at spaces
// (or inside a word too long for a line), aligned, cut to the lines that fit
// the height, and with best fit the largest whole size that fits.
// Everything is in the rectangle's units; nothing here draws.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/geometry.h"
#include "platform/math/vec.h"
#include "platform/ui/ui_enums.h"

namespace bl {

class Font;

struct TextSettings {
  float fontSize = 32;  // canvas units per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  float lineSpacing = 1;  // times the font's line height
  bool bestFit = false;
  int minSize = 10;  // canvas units, best fit's range
  int maxSize = 40;
  bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
  uint32_t codepoint;
  Vec2 pen;  // on the baseline, in the rectangle's space
};

struct TextLine {
  size_t firstGlyph = 0;
  size_t glyphCount = 0;
  float width = 0;  // without trailing spaces
  float baseline = 0;
};

struct TextLayout {
  float fontSize = 0;  // the size used (best fit picks it)
  std::vector<LaidGlyph> glyphs;
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // of the lines kept
  bool truncated = false;  // lines were dropped to fit the height
};

TextLayout layoutText(const Font& font, std::string_view utf8, const TextSettings& settings, const Rect& rect);

// Code points of UTF-8 text; broken sequences become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);

}  // namespace bl
