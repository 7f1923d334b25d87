/*
 * Turns the component's string into glyph quads for drawing. A draw picks the font, then asks for
 * the layout, which is worked out again only when the font, text, settings or rectangle differ
 * from those of the last one. Positions stay in canvas units; the screen scale decides just the
 * pixel size at which glyphs are fetched. The cached state is mutable because drawing and
 * measuring are const.
 */
#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace bl {

// An assigned font wins, and the default is then not loaded. A failed load is tried again on the
// next call, but the error is logged once.
Font* Text::usedFont() const {
  if (font) return font.get();
  if (!defaultFont_) {
    std::string error;
    defaultFont_ = engine().assets().get<Font>(kDefaultFont, &error);
    if (!defaultFont_ && !reportedNoFont_) {
      reportedNoFont_ = true;
      engine().log().error("text '" + object().path() + "' has no font: " + error);
    }
  }
  return defaultFont_.get();
}

TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

const TextLayout& Text::layout() const {
  const Font* f = usedFont();
  if (!f) {
    // Clearing laid_ as well forces a fresh layout once a font turns up.
    layout_ = {};
    laid_ = false;
    return layout_;
  }
  const TextSettings s = settings();
  const Rect r = rectTransform().rect();
  if (!laid_ || laidFont_ != f || laidText_ != text_ || !(laidSettings_ == s) || !(laidRect_ == r)) {
    layout_ = layoutText(*f, text_, s, r);
    laidFont_ = f;
    laidText_ = text_;
    laidSettings_ = s;
    laidRect_ = r;
    laid_ = true;
  }
  return layout_;
}

Vec2 Text::preferredSize() const {
  const Font* f = usedFont();
  if (!f) return {0, 0};
  // Best fit and both limits are turned off, so the empty rectangle neither breaks, shrinks nor
  // cuts the text.
  TextSettings s = settings();
  s.bestFit = false;
  s.horizontalOverflow = HorizontalWrap::Overflow;
  s.verticalOverflow = VerticalWrap::Overflow;
  const TextLayout l = layoutText(*f, text_, s, {0, 0, 0, 0});
  return {l.width, l.height};
}

void Text::draw(UiDrawContext& context) const {
  Font* f = usedFont();
  const Color main = drawColor();
  if (!f || main.a <= 0 || text_.empty()) return;
  const TextLayout& laid = layout();
  if (laid.glyphs.empty()) return;
  // Glyphs are fetched at a whole pixel size and scaled back, so quads keep the laid-out size: 32
  // units at 1.5 pixels per unit give 48 pixels and 0.667 units per pixel.
  const int pixels = std::clamp(static_cast<int>(std::lround(laid.fontSize * context.pixelsPerUnit())), 1,
                                Font::kMaxPixelSize);
  const float unitsPerPixel = laid.fontSize / static_cast<float>(pixels);

  struct Placed {
    Rect rect;
    Rect uv;
  };
  std::vector<Placed> quads;
  quads.reserve(laid.glyphs.size());
  for (const LaidGlyph& g : laid.glyphs) {
    if (g.codepoint == ' ') continue;
    const Font::Glyph glyph = f->glyph(g.codepoint, pixels);
    if (glyph.size.x <= 0 || glyph.size.y <= 0) continue;
    quads.push_back({{g.pen.x + glyph.offset.x * unitsPerPixel, g.pen.y + glyph.offset.y * unitsPerPixel,
                      glyph.size.x * unitsPerPixel, glyph.size.y * unitsPerPixel},
                     glyph.uv});
  }
  const std::shared_ptr<Texture>& atlas = f->atlas();
  // The outline is four shifted copies drawn before the text, so the text lies on top. Its alpha
  // is multiplied by the text's, so both fade together: 0.5 of 0.8 gives 0.4.
  if (outline) {
    Color edge = outlineColor;
    edge.a *= main.a;
    const Vec2 d = outlineDistance;
    for (const Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
      for (const Placed& q : quads) {
        context.rect({q.rect.x + offset.x, q.rect.y + offset.y, q.rect.width, q.rect.height}, q.uv, edge, atlas);
      }
    }
  }
  for (const Placed& q : quads) context.rect(q.rect, q.uv, main, atlas);
}

void Text::describe(TypeBuilder<Text>& t) {
  t.inherit<Graphic>()
      .field("text", &Text::text_)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("lineSpacing", &Text::lineSpacing)
      .field("bestFit", &Text::bestFit)
      .field("minSize", &Text::minSize)
      .field("maxSize", &Text::maxSize)
      .field("outline", &Text::outline)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineDistance", &Text::outlineDistance);
}

}  // namespace bl
