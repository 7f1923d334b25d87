/*
 * Checks hex parsing, 8-bit conversion, arithmetic, interpolation and HSV conversion of colours
 * against literal expected values. Each test stands alone; approximate comparisons go through
 * expectColorNear, while exact equality is kept for results that must hit a value precisely, such
 * as the white returned for bad hex. The hex tests run fromHex and tryParseHex on the same texts,
 * so the two must agree on what is valid.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

void expectColorNear(Color a, Color b, float eps = 1e-6f) {
  EXPECT_NEAR(a.r, b.r, eps);
  EXPECT_NEAR(a.g, b.g, eps);
  EXPECT_NEAR(a.b, b.b, eps);
  EXPECT_NEAR(a.a, b.a, eps);
}

TEST(Color, ParsesHex) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Short forms double each digit, so #0F08 reads as 00 FF 00 88. Text without alpha digits gets
  // alpha 1.
  const Case cases[] = {
      {"#FF0000", Color::red()},
      {"#00ff00", Color::green()},
      {"#0000FF", Color::blue()},
      {"#FFFFFF", Color::white()},
      {"#000000", Color::black()},
      {"#00000000", Color::clear()},
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"#336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"#aBcDeF12", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0x12 / 255.0f}},
      {"#fff", Color::white()},
      {"#0F08", {0, 1, 0, 0x88 / 255.0f}},
  };
  for (const Case& c : cases) {
    // Starts false so that a parser that never writes the flag fails; the bad-hex test starts at
    // true for the same reason.
    bool ok = false;
    expectColorNear(fromHex(c.text, &ok), c.expected);
    EXPECT_TRUE(ok) << c.text;
    ASSERT_TRUE(tryParseHex(c.text).has_value()) << c.text;
  }
}

TEST(Color, BadHexGivesWhiteAndNotOk) {
  // "#-10000" has six characters after the hash, so a length check alone would accept it; the sign
  // must be refused as a non-digit.
  const char* bad[] = {"",         "#",        "FF0000",      "#GG0000", "#12345",  "#1234567",
                       "#FF0000 ", " #FF0000", "#FF00000000", "red",     "#-10000", "##FF0000"};
  for (const char* text : bad) {
    bool ok = true;
    EXPECT_EQ(fromHex(text, &ok), Color::white()) << text;
    EXPECT_FALSE(ok) << text;
    EXPECT_FALSE(tryParseHex(text).has_value()) << text;
  }
  EXPECT_EQ(fromHex("nope"), Color::white());  // ok pointer is optional
}

TEST(Color, Conversions) {
  EXPECT_EQ(toHex(Color::red()), "#FF0000");
  EXPECT_EQ(toHex(fromHex("#12AB9C40"), true), "#12AB9C40");
  // Channels round to nearest: 0.5 * 255 = 127.5 becomes 128.
  EXPECT_EQ(toColor32(Color{1, 0.5f, 0, 0.2f}), (Color32{255, 128, 0, 51}));
  // Out-of-range channels clamp before conversion, and 0.999 * 255 = 254.7 rounds up to 255.
  EXPECT_EQ(toColor32(Color{2, -1, 0.999f, 1}), (Color32{255, 0, 255, 255}));
  expectColorNear(fromRgba8(255, 0, 51), Color{1, 0, 0.2f, 1});
  for (int v = 0; v < 256; ++v) {
    const uint8_t b = static_cast<uint8_t>(v);
    ASSERT_EQ(toColor32(toColor(Color32{b, b, b, b})), (Color32{b, b, b, b}));
  }
}

TEST(Color, OperatorsAndLerp) {
  expectColorNear(Color::white() * 0.5f, Color{0.5f, 0.5f, 0.5f, 0.5f});
  // Sums are not clamped and alpha takes part, hence 1 + 1 = 2.
  expectColorNear(Color::red() + Color::green(), Color{1, 1, 0, 2});
  expectColorNear(Color::white() - Color::red(), Color{0, 1, 1, 0});
  expectColorNear(Color{0.5f, 1, 1, 1} * Color{0.5f, 0.5f, 0, 1}, Color{0.25f, 0.5f, 0, 1});
  expectColorNear(lerp(Color::black(), Color::white(), 0.25f), Color{0.25f, 0.25f, 0.25f, 1});
  expectColorNear(lerp(Color::black(), Color::white(), 4), Color::white());
  EXPECT_EQ(Color::grey(), Color::gray());
  EXPECT_EQ(Color::clear().a, 0.0f);
}

TEST(Color, Hsv) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  // Hue is a fraction of a full turn, so green sits at 1/3. Grey has no hue of its own and must
  // read back as h = 0, s = 0.
  const Case cases[] = {
      {0, 1, 1, Color::red()},
      {1.0f / 3, 1, 1, Color::green()},
      {2.0f / 3, 1, 1, Color::blue()},
      {1.0f / 6, 1, 1, {1, 1, 0, 1}},
      {0.5f, 0.5f, 1, {0.5f, 1, 1, 1}},
      {0, 0, 0.25f, {0.25f, 0.25f, 0.25f, 1}},
      {5.0f / 6, 1, 0.5f, {0.5f, 0, 0.5f, 1}},
  };
  for (const Case& c : cases) {
    expectColorNear(hsvToRgb(c.h, c.s, c.v), c.rgb, 1e-5f);
    float h, s, v;
    rgbToHsv(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
  }
  expectColorNear(hsvToRgb(1.0f, 1, 1), Color::red(), 1e-5f);  // hue wraps
}

}  // namespace
}  // namespace bl
