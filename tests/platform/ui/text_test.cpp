// Text layout measured with the real font, no drawing.
#include "platform/ui/text.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

class TextLayoutTest : public UiTest {
 public:
  // The font is looked up here, but the skip waits for SetUp, since GTEST_SKIP leaves by a return
  // that a constructor does not allow.
  TextLayoutTest() {
    std::string error;
    font = engine.assets().get<Font>("DejaVuSans", &error);
    if (!font) skipReason = error;
  }
  void SetUp() override {
    if (!font) GTEST_SKIP() << "no DejaVu font here: " << skipReason;
  }
  // Adds up the advances, with kerning between neighbours but none after the last letter. Each
  // byte is taken as one character, so this holds for ASCII text only.
  float widthOf(const std::string& s, float size) const {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      w += font->advance(static_cast<unsigned char>(s[i]), size);
      if (i + 1 < s.size()) w += font->kerning(static_cast<unsigned char>(s[i]), static_cast<unsigned char>(s[i + 1]), size);
    }
    return w;
  }
  // Rebuilds each line's text from its run of glyphs in the shared glyph list. Code points are cut
  // down to a char, so this too needs ASCII.
  static std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (const TextLine& line : l.lines) {
      std::string s;
      for (size_t i = 0; i < line.glyphCount; ++i) s += static_cast<char>(l.glyphs[line.firstGlyph + i].codepoint);
      out.push_back(s);
    }
    return out;
  }
  std::shared_ptr<Font> font;
  std::string skipReason;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsTooLongForALine) {
  TextSettings s;
  s.fontSize = 40;
  s.verticalOverflow = VerticalWrap::Overflow;
  // One unit of slack keeps rounding from pushing "Drive to" over the edge, yet is far too little
  // for another word. The space at a break belongs to neither line, as the expected texts show.
  const float width = widthOf("Drive to", 40) + 1;
  EXPECT_EQ(lines(layoutText(*font, "Drive to the bus stop", s, {0, 0, width, 500})),
            (Lines{"Drive to", "the bus", "stop"}));
  EXPECT_EQ(lines(layoutText(*font, "first\nsecond", s, {0, 0, 1000, 500})), (Lines{"first", "second"}));
  // "Park" fits with one unit to spare and the next letter does not. There is no space to break
  // at, so the word itself is split.
  const float narrow = widthOf("Park", 40) + 1;
  EXPECT_EQ(lines(layoutText(*font, "Parking", s, {0, 0, narrow, 500})), (Lines{"Park", "ing"}));
  s.horizontalOverflow = HorizontalWrap::Overflow;
  EXPECT_EQ(lines(layoutText(*font, "Drive to the bus stop", s, {0, 0, width, 500})).size(), 1u);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  TextSettings s;
  s.fontSize = 40;
  // The box is centred on the origin, x from -200 to 200. A line of width w therefore starts at
  // -200 when left, -w / 2 when centred and 200 - w when right.
  const Rect box{-200, -100, 400, 200};
  const float w = widthOf("LEVEL 7", 40);
  struct Case {
    TextAnchor anchor;
    float x;
  };
  for (const Case& c : {Case{TextAnchor::UpperLeft, -200}, Case{TextAnchor::MiddleCenter, -w / 2},
                        Case{TextAnchor::LowerRight, 200 - w}}) {
    s.alignment = c.anchor;
    const TextLayout laid = layoutText(*font, "LEVEL 7", s, box);
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_NEAR(laid.glyphs[0].pen.x, c.x, 0.01f) << static_cast<int>(c.anchor);
  }
  s.alignment = TextAnchor::UpperLeft;
  const float top = layoutText(*font, "A", s, box).lines[0].baseline;
  s.alignment = TextAnchor::LowerLeft;
  const float bottom = layoutText(*font, "A", s, box).lines[0].baseline;
  // The baseline's place within its line is the same in both layouts and cancels out. What remains
  // is the free height, the box's 200 less one line.
  EXPECT_NEAR(top - bottom, 200 - font->lineHeight(40), 0.01f);
}

TEST_F(TextLayoutTest, TruncateKeepsTheLinesThatFit) {
  TextSettings s;
  s.fontSize = 40;
  const float lineHeight = font->lineHeight(40);
  // Two and a half line heights hold two whole lines; the third is dropped, not cut, and the flag
  // reports it. The settings keep their default vertical overflow, so that default has to be
  // truncation.
  const TextLayout l = layoutText(*font, "one\ntwo\nthree", s, {0, 0, 500, lineHeight * 2.5f});
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_TRUE(l.truncated);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextSettings s;
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 80;
  const std::string text = "Park the bus on the spot";
  const Rect box{0, 0, 300, 200};
  const TextLayout l = layoutText(*font, text, s, box);
  // The size must lie strictly between the limits; at 10 or 80 the limit would have chosen it, not
  // the fit.
  ASSERT_GT(l.fontSize, 10);
  ASSERT_LT(l.fontSize, 80);
  EXPECT_LE(l.height, box.height);
  EXPECT_FALSE(l.truncated);
  TextSettings bigger = s;
  bigger.bestFit = false;
  bigger.fontSize = l.fontSize + 1;
  const TextLayout over = layoutText(*font, text, bigger, box);
  // One size up must fail in height, where lines are dropped, or in width. Without this check a
  // size that is merely small enough would pass.
  EXPECT_TRUE(over.truncated || over.width > box.width) << "size " << l.fontSize + 1 << " should not fit";
}

TEST_F(TextLayoutTest, TextComponentLaysOutHeadlessAndMeasures) {
  auto* text = element("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100}})->addComponent<Text>();
  text->setText("LEVEL 12");
  text->fontSize = 48;
  // Five letters, a space and two digits: the space gets a glyph too.
  EXPECT_EQ(text->layout().glyphs.size(), 8u);
  EXPECT_NEAR(text->preferredSize().x, widthOf("LEVEL 12", 48), 0.01f);
}

TEST_F(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
  // C3 A9 is a valid pair and gives E9. FF can never occur in UTF-8, and the cut-off E2 82 gives
  // one replacement for each byte. The literal is split before B because \xFFB would be read as a
  // single escape.
  const auto cps = decodeUtf8("A\xC3\xA9\xFF" "B\xE2\x82");
  EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0xFFFD, 'B', 0xFFFD, 0xFFFD}));
}

TEST(FontFiles, MissingOrBrokenFontsAreNamedInTheError) {
  std::string error;
  EXPECT_EQ(loadFontByName("/nowhere", "NoSuchFont", error), nullptr);
  EXPECT_NE(error.find("NoSuchFont"), std::string::npos) << error;
  EXPECT_EQ(Font::fromData({1, 2, 3}, "junk.ttf", error), nullptr);
  EXPECT_NE(error.find("junk.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace bl::ui_test
