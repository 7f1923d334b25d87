// Bad input is reported once, naming the tween and its object, and never
// crashes; what can still run, runs.
#include <functional>
#include <limits>

#include "tween_test_support.h"

namespace bl::tween_test {
namespace {

// One row of the table: make provokes the problem, and the other fields say what must be logged
// and whether a tween exists afterwards.
struct BadCase {
  const char* name;
  std::function<Tween(TweenSystem&, Object& item, Object& gone)> make;
  LogLevel level;
  // Each part is searched for on its own, so the order and the wording between the parts are free.
  std::vector<const char*> mentions;  // parts the one message must contain
  // Compared with isActive() right after make returns, before a frame has run.
  bool makesTween;                    // the tween runs despite the complaint
};

class TweenBadInput : public TweenTest {};

TEST_F(TweenBadInput, IsReportedOnceWithWhatAndWhere) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const BadCase cases[] = {
      {"unknown on-complete method",
       [](TweenSystem& t, Object& o, Object&) {
         // The tween itself is valid, so only its on-complete action is at fault and the movement
         // still runs.
         return t.moveLocalX(o, 1, 0.5f).setOnComplete("NoSuchMethod");
       },
       LogLevel::Error,
       {"moveLocalX", "'Stage/Item'", "'NoSuchMethod'"},
       true},
      {"on-complete receiver destroyed before the end",
       [](TweenSystem& t, Object& o, Object& gone) {
         Tween tween = t.moveLocalX(o, 1, 0.5f).setOnCompleteTarget(gone, "Done");
         // The receiver is still alive when it is set and goes while the tween runs. At 0.25 s a
         // frame the 0.5 s tween needs two frames, so it ends without its receiver.
         gone.engine().destroy(&gone);
         return tween;
       },
       LogLevel::Warning,
       {"'Stage/Item'", "'Done'", "destroyed"},
       true},
      {"null target",
       [](TweenSystem& t, Object&, Object&) {
         return t.move(nullptr, {1, 2, 3}, 1);
       },
       LogLevel::Error,
       {"tween move", "null or destroyed"},
       false},
      {"destroyed target",
       [](TweenSystem& t, Object&, Object& gone) {
         // The Ref is taken while the object lives and the object is destroyed before scale is
         // called, so the tween is refused from the start. The case above differs in that the
         // target survives and only the receiver goes.
         Ref<Object> ref(gone);
         gone.engine().destroyImmediate(&gone);
         return t.scale(ref, {1, 1, 1}, 1);
       },
       LogLevel::Error,
       {"tween scale", "null or destroyed"},
       false},
      {"target not a number",
       [nan](TweenSystem& t, Object& o, Object&) {
         // One coordinate that is not finite is enough to refuse the whole move.
         return t.moveLocal(o, {nan, 0, 0}, 1);
       },
       LogLevel::Error,
       {"moveLocal", "'Stage/Item'", "not finite"},
       false},
      {"negative duration",
       [](TweenSystem& t, Object& o, Object&) { return t.moveLocalY(o, 1, -1); },
       LogLevel::Error,
       {"moveLocalY", "'Stage/Item'", "duration -1"},
       true},
      {"negative delay",
       [](TweenSystem& t, Object& o, Object&) { return t.moveLocalY(o, 1, 1).setDelay(-2); },
       LogLevel::Error,
       {"moveLocalY", "delay", "-2"},
       true},
      {"zero speed",
       [](TweenSystem& t, Object& o, Object&) { return t.moveLocalY(o, 1, 1).setSpeed(0); },
       LogLevel::Error,
       {"moveLocalY", "speed", "0"},
       true},
      {"speed of a delayed call",
       [](TweenSystem& t, Object& o, Object&) { return t.delayedCall(o, 1, [] {}).setSpeed(3); },
       LogLevel::Error,
       {"delayedCall", "speed"},
       true},
      {"a float start for a vector move",
       [](TweenSystem& t, Object& o, Object&) {
         // The target is a vector and the start a single float, so the start does not fit, yet the
         // move stays active.
         return t.move(o, {1, 1, 1}, 1).setFrom(5.0f);
       },
       LogLevel::Error,
       {"tween move", "single-float start"},
       true},
      {"empty on-complete method",
       [](TweenSystem& t, Object& o, Object&) { return t.moveLocalY(o, 1, 1).setOnComplete(""); },
       LogLevel::Error,
       {"moveLocalY", "empty"},
       true},
      {"null on-complete receiver",
       [](TweenSystem& t, Object& o, Object&) {
         return t.moveLocalY(o, 1, 1).setOnCompleteTarget(nullptr, "Done");
       },
       LogLevel::Error,
       {"moveLocalY", "receiver", "'Done'"},
       true},
      {"custom without a setter",
       [](TweenSystem& t, Object& o, Object&) {
         return t.custom<Vec3>(o, 1, Vec3{}, Vec3{1, 1, 1}, nullptr);
       },
       LogLevel::Error,
       {"custom", "'Stage/Item'", "setter"},
       false},
      {"start getter giving no number",
       [nan](TweenSystem& t, Object& o, Object&) {
         // The start comes from a getter here, and its NaN does not keep the tween from being
         // made, unlike the NaN target of moveLocal above.
         return t.custom<float>(
             o, 1, [nan] { return nan; }, 1.0f, [](float) {});
       },
       LogLevel::Error,
       {"custom", "'Stage/Item'", "start getter"},
       true},
      {"rotation about a zero axis",
       [](TweenSystem& t, Object& o, Object&) {
         return t.rotateAround(o, {0, 0, 0}, 90, 1);
       },
       LogLevel::Error,
       {"rotateAround", "axis"},
       false},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by all the cases, so it is emptied to make the counts below belong to this
    // case alone.
    engine.log().clear();
    item->addComponent<Receiver>();
    // A new object for each case, since some cases destroy theirs.
    Object* gone = engine.createObject("Gone");
    gone->addComponent<Receiver>();
    Tween tween = c.make(tweens(), *item, *gone);
    EXPECT_EQ(tween.isActive(), c.makesTween);
    tween.setEase(Ease::Linear).setOnUpdate([](float) {});  // harmless, also on a refused tween
    // Eight frames are 2 s, twice the longest duration in the table, so a problem reported again
    // in each frame or at the end would show in the count.
    runFrames(8);
    // Counts the problems without regard to the row's level. Together with the check below, the
    // one problem must also have the expected level.
    EXPECT_EQ(problemsLogged(), 1);
    const std::vector<std::string> messages = logged(c.level);
    ASSERT_EQ(messages.size(), 1u);
    for (const char* part : c.mentions) EXPECT_TRUE(contains(messages[0], part)) << messages[0];
    // Holds for both kinds of row: accepted tweens have ended by now, and refused ones have left
    // nothing behind.
    EXPECT_EQ(tweens().activeCount(), 0u);
  }
}

}  // namespace
}  // namespace bl::tween_test
