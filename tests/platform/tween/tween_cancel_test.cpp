// Cancelling, from outside and from inside tween callbacks; objects destroyed
// under running tweens; stale handles.
#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

class TweenCancel : public TweenTest {
 protected:
  TweenCancel() { other = engine.createObject("Other"); }
  Object* other = nullptr;
  int completions = 0;
  int updates = 0;
};

TEST_F(TweenCancel, CancelByObjectStopsItsTweensWithoutCompleting) {
  auto done = [this] { ++completions; };
  tweens().moveLocalX(*item, 4, 1).setEase(Ease::Linear).setOnComplete(done);
  tweens().value(*item, 0, 1, 1).setOnUpdate([this](float) { ++updates; }).setOnComplete(done);
  // Due in the third frame, one after the cancel, so it shows that a waiting call is dropped too.
  tweens().delayedCall(*item, 0.75f, done);
  Tween elsewhere = tweens().moveLocalX(*other, 4, 1).setEase(Ease::Linear);
  // Two frames are 0.5 s, half of the 1 s move to 4, which is why x must stay at 2 below.
  runFrames(2);
  tweens().cancel(*item);
  EXPECT_FALSE(tweens().isTweening(*item));
  const int updatesBefore = updates;
  runFrames(4);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 2);  // left where it was
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 4);
  EXPECT_FALSE(elsewhere.isActive());
}

TEST_F(TweenCancel, CancelFromAnUpdateStopsEverythingOfTheObject) {
  // Lasts 2 s, or eight frames. Only six are run, so finding it inactive afterwards can only come
  // from the cancel.
  Tween longer =
      tweens().moveLocalY(*item, 4, 2).setEase(Ease::Linear).setOnComplete([this] { ++completions; });
  tweens()
      .value(*item, 0, 1, 1)
      .setEase(Ease::Linear)
      .setOnUpdate([this](float v) {
        ++updates;
        if (v >= 0.5f) tweens().cancel(*item);
      })
      .setOnComplete([this] { ++completions; });
  runFrames(6);
  EXPECT_EQ(updates, 2);  // 0.25 and 0.5
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(longer.isActive());
  // Two frames of the 2 s move to 4 give 4 * 0.5 / 2 = 1, so this tween took its step in the
  // cancelling frame and none after it.
  EXPECT_FLOAT_EQ(item->transform().localPosition().y, 1);  // stopped in the frame of the cancel
}

TEST_F(TweenCancel, CancelFromOnCompleteStopsTheOthers) {
  Tween longer = tweens().moveLocalY(*item, 4, 2).setOnComplete([this] { ++completions; });
  // Fires in the second frame and cancels from inside its own on-complete action, first by object
  // and then everything. The count of 1 is this call itself; longer must not add to it.
  tweens().delayedCall(*item, 0.5f, [this] {
    ++completions;
    tweens().cancel(*item);
    tweens().cancelAll();
  });
  Tween elsewhere = tweens().moveLocalX(*other, 4, 2);
  runFrames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(longer.isActive());
  EXPECT_FALSE(elsewhere.isActive());
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenCancel, SetterCancellingItsOwnTweenEndsItAtOnce) {
  int sets = 0;
  // Declared before the tween is made because the setter captures the handle by reference and uses
  // it once frames run.
  Tween self;
  self = tweens().custom<float>(*item, 1, 0.0f, 1.0f, [&](float) {
    ++sets;
    self.cancel();
  });
  self.setOnUpdate([this](float) { ++updates; }).setOnComplete([this] { ++completions; });
  runFrames(4);
  EXPECT_EQ(sets, 1);
  // The setter comes before the on-update callback within a frame, so a cancel in the setter must
  // also suppress that frame's update.
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenCancel, UpdateMayReplaceItself) {
  int second = 0;
  Tween tween = tweens().value(*item, 0, 1, 1);
  tween.setOnUpdate([&](float) {
    ++updates;
    // Replaces the callback while it is being run. The first frame goes to the old one and the
    // other three to the new one, hence 1 and 3.
    tween.setOnUpdate([&second](float) { ++second; });
  });
  runFrames(4);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(second, 3);
}

TEST_F(TweenCancel, DestroyedTargetEndsQuietly) {
  struct Case {
    const char* name;
    bool delayed;  // the tween is still waiting for its delay when the object goes
    bool fromItsOwnUpdate;
  };
  const Case cases[] = {
      {"destroyed at the end of a frame", false, false},
      {"destroyed during its delay", true, false},
      {"destroyed at once by its own update", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completions = 0;
    Object* doomed = engine.createObject("Doomed");
    // Becomes false once the object is gone, which a raw pointer could not tell.
    Ref<Object> ref(doomed);
    Tween tween = tweens().moveLocalX(*doomed, 4, 1).setOnComplete([this] { ++completions; });
    Tween call = tweens().delayedCall(*doomed, 1, [this] { ++completions; });
    if (c.delayed) tween.setDelay(0.5f);
    if (c.fromItsOwnUpdate) {
      tween.setOnUpdate([this, doomed](float) { engine.destroyImmediate(doomed); });
    } else {
      engine.destroy(doomed);
    }
    runFrames(1);
    EXPECT_FALSE(ref);
    // Six frames in all make 1.5 s, enough for the 1 s call and for the delayed tween (0.5 s + 1
    // s) to have completed if either had survived.
    runFrames(5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.isActive());
    EXPECT_FALSE(call.isActive());
  }
  EXPECT_EQ(tweens().activeCount(), 0u);
  // A lost target is no problem to log, unlike a lost on-complete receiver, which gives a warning.
  EXPECT_EQ(problemsLogged(), 0);
}

TEST_F(TweenCancel, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  // A duration of zero ends in the first frame, which frees the slot before second is made.
  Tween first = tweens().moveLocalX(*item, 1, 0);
  runFrames(1);  // done and freed
  Tween second = tweens().moveLocalX(*other, 8, 1).setEase(Ease::Linear);
  first.cancel();
  // Either setting would show on second if it got through: another ease would move x away from 8 *
  // 0.5 = 4, and the callback would raise completions.
  first.setEase(Ease::BackOut).setOnComplete([this] { ++completions; });
  EXPECT_FALSE(first.isActive());
  runFrames(2);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 4);
  runFrames(2);
  EXPECT_FALSE(second.isActive());
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace bl::tween_test
