// On-complete actions: by callback, by method name, on another object; once,
// at the end, and not to inactive objects.
#include <functional>

#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

// The members are public because the case lambdas reach them through a TweenCompletion reference,
// which protected access from the test's own derived class would not allow.
class TweenCompletion : public TweenTest {
 public:
  TweenCompletion() {
    other = engine.createObject("Other");
    own = item->addComponent<Receiver>();
    others = other->addComponent<Receiver>();
  }
  // Adds up every place an action can arrive, so a delivery to the wrong receiver or a second one
  // changes the total.
  int deliveries() const { return callbacks + own->calls + others->calls; }

  Object* other = nullptr;
  Receiver* own = nullptr;
  Receiver* others = nullptr;
  int callbacks = 0;
};

TEST_F(TweenCompletion, EachFormRunsOnceWhenTheTweenEnds) {
  struct Case {
    const char* name;
    std::function<Tween(TweenCompletion&)> make;  // a 1 s tween with its on-complete action
    // Reads only the counter this form should raise; deliveries() covers the others.
    std::function<int(TweenCompletion&)> received;
  };
  const Case cases[] = {
      {"callback",
       [](TweenCompletion& f) {
         return f.tweens().moveLocalX(*f.item, 1, 1).setOnComplete([&f] { ++f.callbacks; });
       },
       [](TweenCompletion& f) { return f.callbacks; }},
      {"method on the tween's object",
       [](TweenCompletion& f) {
         return f.tweens().scale(*f.item, {2, 2, 2}, 1).setOnComplete("Done");
       },
       [](TweenCompletion& f) { return f.own->calls; }},
      {"method with an argument",
       [](TweenCompletion& f) { return f.tweens().value(*f.item, 0, 1, 1).setOnComplete("DoneWith", 2.5f); },
       [](TweenCompletion& f) { return f.own->lastArg == 2.5f ? f.own->calls : -1; }},
      {"method on another object",
       [](TweenCompletion& f) {
         return f.tweens().rotateLocal(*f.item, {0, 90, 0}, 1).setOnCompleteTarget(*f.other, "Done");
       },
       [](TweenCompletion& f) { return f.others->calls; }},
      {"delayed call",
       [](TweenCompletion& f) { return f.tweens().delayedCall(*f.item, 1, [&f] { ++f.callbacks; }); },
       [](TweenCompletion& f) { return f.callbacks; }},
      {"the later of callback and method wins",
       [](TweenCompletion& f) {
         // The total of 1 proves that the method replaced the callback and was not added to it.
         return f.tweens()
             .moveLocalX(*f.item, 1, 1)
             .setOnComplete([&f] { ++f.callbacks; })
             .setOnComplete("Done");
       },
       [](TweenCompletion& f) { return f.own->calls; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's counters live through all the cases, so they start again from zero here.
    callbacks = own->calls = others->calls = 0;
    c.make(*this);
    runFrames(3);  // 0.75 s
    EXPECT_EQ(deliveries(), 0);
    runFrames(1);  // 1 s
    EXPECT_EQ(c.received(*this), 1);
    EXPECT_EQ(deliveries(), 1);
    // Another second of frames, to catch an action that is repeated after the end.
    runFrames(4);
    EXPECT_EQ(deliveries(), 1);
  }
  EXPECT_EQ(problemsLogged(), 0);
}

TEST_F(TweenCompletion, InactiveReceiverGetsNoMessageButTheTweenStillRuns) {
  item->setActive(false);
  tweens().moveLocalX(*item, 4, 1).setEase(Ease::Linear).setOnComplete("Done");
  runFrames(4);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 4);
  // The receiver is the tween's own inactive object. The message is dropped without a logged
  // problem, while the move above still reaches 4.
  EXPECT_EQ(own->calls, 0);
  EXPECT_EQ(problemsLogged(), 0);
}

TEST_F(TweenCompletion, OnCompleteCanChainTheNextTween) {
  // Out to 4, then back to 0, then a call: as a menu item slides in and out.
  tweens().moveLocalX(*item, 4, 0.5f).setEase(Ease::Linear).setOnComplete([this] {
    // Made inside the on-complete action of the first tween, on the same object, so the system
    // must accept a new tween while it is finishing one.
    tweens().moveLocalX(*item, 0, 0.5f).setEase(Ease::Linear).setOnComplete("Done");
  });
  runFrames(2);
  // The return tween already exists at this point but has not moved x yet: it takes its first step
  // in the next frame, to 2, and its last in the one after, to 0.
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 4);
  runFrames(1);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 2);
  runFrames(1);
  EXPECT_FLOAT_EQ(item->transform().localPosition().x, 0);
  EXPECT_EQ(own->calls, 1);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

}  // namespace
}  // namespace bl::tween_test
