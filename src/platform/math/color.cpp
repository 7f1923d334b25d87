/*
 * Blends colours and converts them between floats, 8-bit channels, hex text and HSV. Hex text is
 * read into 8-bit channels and then scaled to floats, and toHex goes back the same way through
 * toColor32.
 */
#include "platform/math/color.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace bl {

Color lerpUnclamped(Color a, Color b, float t) {
  return a + (b - a) * t;
}
Color lerp(Color a, Color b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
uint8_t to8(float v) {
  // Clamping first keeps the cast in range; rounding turns 0.5 into 128 where truncation would
  // give 127.
  return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}
}  // namespace

std::optional<Color> tryParseHex(std::string_view hex) {
  if (hex.empty() || hex[0] != '#') return std::nullopt;
  hex.remove_prefix(1);
  int d[8];
  // Checked before the loop because d has room for eight digits only.
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  for (size_t i = 0; i < hex.size(); ++i)
    if ((d[i] = hexDigit(hex[i])) < 0) return std::nullopt;
  // Alpha stays 255 when the text has three or six digits.
  uint8_t ch[4] = {0, 0, 0, 255};
  const bool shortForm = hex.size() <= 4;
  const size_t n = shortForm ? hex.size() : hex.size() / 2;
  // Times 17 repeats a short digit, so "8" gives 136, the same as "88"; the long pair "80" gives 8
  // * 16 + 0 = 128.
  for (size_t i = 0; i < n; ++i)
    ch[i] = static_cast<uint8_t>(shortForm ? d[i] * 17 : d[2 * i] * 16 + d[2 * i + 1]);
  return fromRgba8(ch[0], ch[1], ch[2], ch[3]);
}

Color fromHex(std::string_view hex, bool* ok) {
  const std::optional<Color> c = tryParseHex(hex);
  if (ok) *ok = c.has_value();
  return c.value_or(Color::white());
}

std::string toHex(Color c, bool withAlpha) {
  static const char* digits = "0123456789ABCDEF";
  const Color32 k = toColor32(c);
  const uint8_t v[4] = {k.r, k.g, k.b, k.a};
  std::string s = "#";
  for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
    s += digits[v[i] >> 4];
    s += digits[v[i] & 15];
  }
  return s;
}

Color32 toColor32(Color c) {
  return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

Color hsvToRgb(float h, float s, float v) {
  // Hue -0.25 becomes 0.75, and 1 becomes 0.
  h = h - std::floor(h);
  s = clamp01(s);
  const float h6 = h * 6.0f;
  // A tiny negative hue can round up to exactly 1 in the wrap, making h6 equal 6; this keeps it in
  // the last sector.
  const int i = std::min(static_cast<int>(h6), 5);
  const float f = h6 - static_cast<float>(i);
  // Hue 0.25 at full s and v gives h6 = 1.5, so sector 1 with f = 0.5, and the result is (0.5, 1,
  // 0).
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

void rgbToHsv(Color c, float& h, float& s, float& v) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  v = mx;
  s = mx > 0.0f ? d / mx : 0.0f;
  // A grey has no hue, so it gets 0, which also avoids dividing by zero below.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hh;
  if (mx == c.r)
    hh = (c.g - c.b) / d;
  else if (mx == c.g)
    hh = 2.0f + (c.b - c.r) / d;
  else
    hh = 4.0f + (c.r - c.g) / d;
  hh /= 6.0f;
  // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.083, which becomes
  // 0.917.
  if (hh < 0.0f) hh += 1.0f;
  h = hh >= 1.0f ? 0.0f : hh;
}

}  // namespace bl
