// Linear RGBA colours (float 0..1) and 8-bit Color32.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }  // a warm yellow, not pure (1, 1, 0)
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Component-wise, alpha included.
constexpr Color operator*(Color x, Color y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
constexpr Color operator/(Color c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
constexpr Color operator+(Color x, Color y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
  return !(x == y);
}
constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color32 x, Color32 y) {
  return !(x == y);
}

Color lerp(Color a, Color b, float t);  // t clamped
Color lerpUnclamped(Color a, Color b, float t);

// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (case-insensitive; '#' required).
std::optional<Color> tryParseHex(std::string_view hex);
// Same, but returns white on bad input and reports success through ok.
Color fromHex(std::string_view hex, bool* ok = nullptr);
// "#RRGGBB" or "#RRGGBBAA" (upper case), channels clamped and rounded.
std::string toHex(Color c, bool withAlpha = false);

constexpr Color fromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
constexpr Color toColor(Color32 c) {
  return fromRgba8(c.r, c.g, c.b, c.a);
}
Color32 toColor32(Color c);  // clamped to 0..1, rounded

// Hue, saturation and value all in 0..1 (hue wraps). Alpha of the result is 1.
Color hsvToRgb(float h, float s, float v);
void rgbToHsv(Color c, float& h, float& s, float& v);

}  // namespace bl
