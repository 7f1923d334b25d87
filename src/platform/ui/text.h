#pragma once
// Draws a string in the element's rectangle with a TrueType font (DejaVu
// Sans unless one is given): size, colour, alignment, wrapping, best fit and
// an outline. Layout is worked out without drawing, so it can be measured
// headless.
#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace bl {

class Text : public Graphic {
 public:
  static constexpr const char* kDefaultFont = "DejaVuSans";

  std::shared_ptr<Font> font;  // empty: the default font
  float fontSize = 32;         // canvas units per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
  VerticalWrap verticalOverflow = VerticalWrap::Truncate;
  float lineSpacing = 1;
  bool bestFit = false;
  int minSize = 10;  // canvas units
  int maxSize = 40;  // canvas units
  bool outline = false;
  Color outlineColor = Color::black();
  Vec2 outlineDistance{2, -2};  // canvas units

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  // The layout in the element's rectangle now (empty without a font).
  const TextLayout& layout() const;
  // Width and height the text needs on one line per paragraph, at fontSize.
  Vec2 preferredSize() const;
  // The font drawn with, or nullptr (reported once) when none can be loaded.
  Font* usedFont() const;

  void draw(UiDrawContext& context) const override;
  static void describe(TypeBuilder<Text>& t);

 private:
  TextSettings settings() const;

  std::string text_;
  mutable std::shared_ptr<Font> defaultFont_;
  mutable bool reportedNoFont_ = false;
  mutable TextLayout layout_;
  mutable std::string laidText_;
  mutable TextSettings laidSettings_;
  mutable Rect laidRect_;
  mutable const Font* laidFont_ = nullptr;
  mutable bool laid_ = false;
};

}  // namespace bl
