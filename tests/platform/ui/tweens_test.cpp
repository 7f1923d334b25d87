// UI tweens: sizes, anchored positions, colours and alpha over game time.
#include "platform/ui/ui_tweens.h"
#include "ui_test_support.h"

namespace bl::ui_test {
namespace {

using UiTweens = UiTest;

TEST_F(UiTweens, SizeAndPositionTweensEaseToTheirTargets) {
  RectTransform& panel = *element("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {225, 100}})
                              ->getComponent<RectTransform>();
  RectTransform& scroll = *element("Scroll", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}})->getComponent<RectTransform>();
  // 0.25 s is 16 frames of 1/64 s, so 8 frames bring the width halfway from 225 to 900, to 562.5.
  uiTweens::width(tweens(), panel, 900, 0.25f).setFrom(225).setEase(Ease::Linear);
  uiTweens::anchoredX(tweens(), scroll, 0, 0.5f).setFrom(-5252).setEase(Ease::Linear);
  // This runs beside the x tween on the same position, so each of them must write its own axis and
  // leave the other alone.
  uiTweens::anchoredY(tweens(), scroll, 65.6f, 0.5f);
  frames(8);  // 0.125 s: half of the width tween
  EXPECT_NEAR(panel.sizeDelta().x, 562.5f, 1e-3f);
  EXPECT_EQ(panel.sizeDelta().y, 100);  // the height stays
  // 8 of 32 frames are a quarter of the way, which leaves three quarters of -5252.
  EXPECT_NEAR(scroll.anchoredPosition().x, -5252 * 0.75f, 1e-2f);
  frames(24);
  EXPECT_EQ(panel.sizeDelta().x, 900);
  EXPECT_EQ(scroll.anchoredPosition(), (Vec2{0, 65.6f}));
  // Anchors and pivot are all at (0, 0), so the first corner lies at the anchored position.
  EXPECT_NEAR(scroll.worldCorners()[0].y, 65.6f, 1e-4f);
}

TEST_F(UiTweens, ColourAndAlphaTweensWriteTheGraphicsColour) {
  Image* cover = image("Cover", {});
  cover->color = {0, 0, 0, 1};
  uiTweens::alpha(tweens(), *cover, 0, 0.25f).setEase(Ease::Linear);
  frames(8);
  EXPECT_NEAR(cover->color.a, 0.5f, 1e-4f);
  frames(8);
  EXPECT_EQ(cover->color, (Color{0, 0, 0, 0}));
  uiTweens::color(tweens(), *cover, Color::green(), 0.25f);
  frames(16);
  EXPECT_EQ(cover->color, Color::green());
}

TEST_F(UiTweens, DestroyedElementEndsItsTweensQuietly) {
  Object* banner = element("Banner", {});
  // The tween lasts 64 frames and 80 are run, so a completion callback that survived the element
  // would fire.
  uiTweens::size(tweens(), *banner->getComponent<RectTransform>(), {10, 10}, 1).setOnComplete([] { FAIL(); });
  engine.destroy(banner);
  frames(80);
  EXPECT_EQ(tweens().activeCount(), 0u);
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace bl::ui_test
