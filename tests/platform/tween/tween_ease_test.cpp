// Each ease the game uses, and the default, through a real value tween from 0
// to 100 over 1 s, at 0, 0.5 and 1 of the duration.
#include <optional>

#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

struct EaseCase {
  const char* name;
  std::optional<Ease> ease;  // empty: the default
  float middle;              // worked out by hand at t = 0.5
};

using TweenEases = TweenTest;

TEST_F(TweenEases, ValuesAtStartMiddleAndEnd) {
  const EaseCase cases[] = {
      {"default (exponential out)", std::nullopt, 96.875f},  // 1 - 2^-5
      {"linear", Ease::Linear, 50.0f},
      {"sine out", Ease::SineOut, 70.710678f},  // sin(pi/4)
      {"exponential out", Ease::ExpoOut, 96.875f},
      {"back out", Ease::BackOut, 108.76975f},       // 1 + 2.70158 (-1/8) + 1.70158 (1/4)
      {"elastic out", Ease::ElasticOut, 101.5625f},  // 1 + 2^-5 sin(150 degrees)
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    float seen = -1;
    Tween tween =
        tweens().value(*item, 0, 100, 1).setDelay(0.25f).setOnUpdate([&seen](float v) { seen = v; });
    if (c.ease) tween.setEase(*c.ease);
    runFrames(1);
    EXPECT_FLOAT_EQ(seen, 0.0f);
    runFrames(2);
    EXPECT_NEAR(seen, c.middle, 1e-3f);
    runFrames(2);
    EXPECT_FLOAT_EQ(seen, 100.0f);
    EXPECT_FALSE(tween.isActive());
  }
}

}  // namespace
}  // namespace bl::tween_test
