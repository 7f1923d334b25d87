/*
 * Turns UTF-8 text into positioned glyphs in three steps: bytes to code points, code points to
 * line ranges, ranges to pens and baselines. Without best fit this runs once at the given size;
 * with it, the last two steps repeat at smaller sizes until the result fits or the smallest is
 * reached. Y grows upwards, so baselines step down from the top of the text block. Nothing is kept
 * between calls.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"

namespace bl {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;
constexpr float kFitSlack = 0.01f;  // units: rounding must not push a fitting line over

struct Broken {
  size_t begin, end;  // code points [begin, end), trailing spaces left out
};

float widthOf(const Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, float size) {
  float w = 0;
  for (size_t i = begin; i < end; ++i) {
    w += font.advance(cps[i], size);
    if (i + 1 < end) w += font.kerning(cps[i], cps[i + 1], size);
  }
  return w;
}

size_t trimEnd(const std::vector<uint32_t>& cps, size_t begin, size_t end) {
  while (end > begin && cps[end - 1] == ' ') --end;
  return end;
}

// Breaks greedily. With advances of 10, no kerning and a width of 35, "ab cd" reaches 30 after the
// space and c would make 40, so the line ends as "ab" and c starts the next at width 10.
std::vector<Broken> breakLines(const Font& font, const std::vector<uint32_t>& cps, float size, bool wrap,
                               float maxWidth) {
  std::vector<Broken> lines;
  size_t start = 0;
  // Runs once more after a final newline, so a text ending in one gets an empty last line; empty
  // text gives one empty line.
  while (start <= cps.size()) {
    size_t stop = start;
    while (stop < cps.size() && cps[stop] != '\n') ++stop;
    // One paragraph [start, stop).
    size_t lineStart = start;
    float w = 0;
    size_t lastSpace = SIZE_MAX;
    for (size_t i = start; i < stop; ++i) {
      const float adv = font.advance(cps[i], size) + (i > lineStart ? font.kerning(cps[i - 1], cps[i], size) : 0);
      if (cps[i] == ' ') {
        lastSpace = i;
        w += adv;
        continue;
      }
      // Spaces never get here, so trailing ones cannot force a break. Without i > lineStart, a
      // character wider than the rectangle would put an empty line before itself.
      if (wrap && i > lineStart && w + adv > maxWidth + kFitSlack) {
        if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
          lines.push_back({lineStart, trimEnd(cps, lineStart, lastSpace)});
          lineStart = lastSpace + 1;
        } else {
          lines.push_back({lineStart, i});
          lineStart = i;
        }
        lastSpace = SIZE_MAX;
        // The characters after the space move down too, so their width is measured afresh.
        w = widthOf(font, cps, lineStart, i, size);
        w += font.advance(cps[i], size) + (i > lineStart ? font.kerning(cps[i - 1], cps[i], size) : 0);
        continue;
      }
      w += adv;
    }
    lines.push_back({lineStart, trimEnd(cps, lineStart, stop)});
    if (stop >= cps.size()) break;
    start = stop + 1;
  }
  return lines;
}

TextLayout layoutAt(const Font& font, const std::vector<uint32_t>& cps, const TextSettings& s, float size,
                    const Rect& rect, bool& fits) {
  const bool wrap = s.horizontalOverflow == HorizontalWrap::Wrap;
  const std::vector<Broken> broken = breakLines(font, cps, size, wrap, rect.width);
  const float lineHeight = font.lineHeight(size) * s.lineSpacing;
  size_t kept = broken.size();
  fits = true;
  // Tested against all lines before any are cut; otherwise best fit would accept a size whose text
  // is truncated.
  if (lineHeight * static_cast<float>(broken.size()) > rect.height + kFitSlack) fits = false;
  if (s.verticalOverflow == VerticalWrap::Truncate && lineHeight > 0) {
    kept = std::min(kept, static_cast<size_t>(std::floor((rect.height + kFitSlack) / lineHeight)));
  }

  TextLayout out;
  out.fontSize = size;
  out.truncated = kept < broken.size();
  out.height = lineHeight * static_cast<float>(kept);
  // Relies on TextAnchor running row by row, three to a row: MiddleRight is 5, so column 2, row 1.
  const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
  const float top = rect.y + rect.height;
  float blockTop = top;
  if (row == 1) blockTop = rect.y + (rect.height + out.height) * 0.5f;
  if (row == 2) blockTop = rect.y + out.height;
  // The baseline sits where the line's half of the gap and the ascent end.
  const float gap = lineHeight - (font.ascent(size) - font.descent(size));
  for (size_t k = 0; k < kept; ++k) {
    const Broken& b = broken[k];
    TextLine line;
    line.firstGlyph = out.glyphs.size();
    line.width = widthOf(font, cps, b.begin, b.end, size);
    // With ascent 24, descent -6 and line height 36 the gap is 6, so the first baseline lies 3 +
    // 24 = 27 below the block's top.
    line.baseline = blockTop - lineHeight * static_cast<float>(k) - gap * 0.5f - font.ascent(size);
    if (line.width > rect.width + kFitSlack) fits = fits && wrap;
    float x = rect.x;
    if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) x = rect.x + rect.width - line.width;
    for (size_t i = b.begin; i < b.end; ++i) {
      out.glyphs.push_back({cps[i], {x, line.baseline}});
      x += font.advance(cps[i], size);
      if (i + 1 < b.end) x += font.kerning(cps[i], cps[i + 1], size);
    }
    line.glyphCount = out.glyphs.size() - line.firstGlyph;
    out.width = std::max(out.width, line.width);
    out.lines.push_back(line);
  }
  if (!wrap && out.width > rect.width + kFitSlack) fits = false;
  return out;
}

}  // namespace

// The lead byte gives the top bits and the number of bytes to follow, each adding six bits: E2 82
// AC becomes 2, then 82, then 20AC in hex.
std::vector<uint32_t> decodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The whole sequence must lie in the text before its bytes are read. On failure just the lead
    // byte is skipped, so a cut-off E2 82 gives two replacements.
    bool ok = i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextLayout layoutText(const Font& font, std::string_view utf8, const TextSettings& settings, const Rect& rect) {
  const std::vector<uint32_t> cps = decodeUtf8(utf8);
  bool fits = true;
  if (!settings.bestFit) return layoutAt(font, cps, settings, settings.fontSize, rect, fits);
  // A minimum above the maximum is lowered to it, and sizes below 1 are not tried. With 10 and 40,
  // sizes 40 down to 11 are tested and 10 is used whether it fits or not.
  const int lo = std::max(1, std::min(settings.minSize, settings.maxSize));
  const int hi = std::max(lo, settings.maxSize);
  for (int size = hi; size > lo; --size) {
    TextLayout laid = layoutAt(font, cps, settings, static_cast<float>(size), rect, fits);
    if (fits) return laid;
  }
  return layoutAt(font, cps, settings, static_cast<float>(lo), rect, fits);
}

}  // namespace bl
