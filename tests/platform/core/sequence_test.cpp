// Timed sequences: waits in game time, frames, end of frame and conditions; how they end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Each value selects one wait in Runner::run, which lets the table of cases write a whole sequence
// as data.
enum class Wait { Seconds, RealSeconds, Frame, EndOfFrame, Until, Nested };

// One entry of such a sequence. For Nested the number is a count of frames: {Wait::Nested, 2} runs
// frames(2). Frame, EndOfFrame and Until do not read it.
struct Step {
  Wait wait;
  double seconds = 0;  // Seconds, RealSeconds; frames for Nested
};

// A probe whose sequences note the frame number in what they record, as in "step@60". The '@' sets
// these lines apart from the probe's hook lines, and steps() picks them out by it.
class Runner : public Probe {
 public:
  // The condition that Until waits for; a test sets it from outside.
  bool ready = false;

  Sequence run(std::vector<Step> steps);
  Sequence frames(int count);
  Sequence ticker();
  Sequence deactivateSelf();
  Sequence freeOwnObject();
  Sequence startsAnother();
  void Fire() { record("Fire@" + now()); }
  // Makes Fire known by its name, which is how invokeRepeating("Fire", ...) refers to it.
  static void describe(TypeBuilder<Runner>& t) { t.message("Fire", &Runner::Fire); }

  std::string now() const { return std::to_string(engine().time().frameCount()); }
};

// The steps are taken by value because the body goes on long after the call has returned. A
// reference would be left pointing at a temporary vector, such as the one in run({{Wait::Nested,
// 5}}).
Sequence Runner::run(std::vector<Step> steps) {
  record("start@" + now());
  for (const Step& step : steps) {
    switch (step.wait) {
      case Wait::Seconds:
        co_await waitSeconds(step.seconds);
        break;
      case Wait::RealSeconds:
        co_await waitRealSeconds(step.seconds);
        break;
      case Wait::Frame:
        co_await nextFrame();
        break;
      case Wait::EndOfFrame:
        co_await endOfFrame();
        break;
      case Wait::Until:
        co_await waitUntil([this] { return ready; });
        break;
      case Wait::Nested:
        co_await frames(static_cast<int>(step.seconds));
        break;
    }
    record("step@" + now());
  }
  record("done@" + now());
}

// With a count of 0 no wait is reached, so a caller awaiting this goes on in the same frame.
Sequence Runner::frames(int count) {
  for (int i = 0; i < count; ++i) {
    co_await nextFrame();
    record("inner@" + now());
  }
}

// Has no end of its own, so the last tick recorded tells exactly when something else ended it.
Sequence Runner::ticker() {
  for (;;) {
    record("tick@" + now());
    co_await nextFrame();
  }
}

// Deactivating ends the sequence, but the body still runs on to its next wait. The first line is
// therefore recorded and the last one never is.
Sequence Runner::deactivateSelf() {
  co_await nextFrame();
  object().setActive(false);
  record("still running after deactivating");
  co_await nextFrame();
  record("resumed after deactivating");
}

Sequence Runner::freeOwnObject() {
  // The engine and the object are fetched while the component is alive. Once destroyImmediate has
  // run, `this` is gone and engine() could not be called any more.
  Engine& engine = this->engine();
  Object& self = object();
  co_await nextFrame();
  engine.destroyImmediate(&self);
  co_await nextFrame();
  // Goes to the engine's log because record() belongs to the freed component. Running on to this
  // point would leave an entry that the test finds.
  engine.log().error("a sequence ran on after its object was freed");
}

Sequence Runner::startsAnother() {
  co_await nextFrame();
  startSequence(ticker());
}

// Lines the runner recorded with a frame number, hooks left out.
Lines steps(const World& w) {
  Lines out;
  for (const auto& l : w.log.of("R")) {
    if (l.find('@') != std::string::npos) out.push_back(l);
  }
  return out;
}

// Each case runs in a fresh World, so frame numbers start at 0. A frame is 1/60 s of real time; at
// a time scale of 0.5 it adds 1/120 s of game time, and a wait of one second then takes 120
// frames.
TEST(SequenceWaits, ResumeAtTheirMoment) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    float timeScale;
    // A negative number means that the condition holds from the start. With 0 it never comes true,
    // because the first frame to run is number 1.
    int readyAtFrame;  // the condition of Until becomes true in this frame's every-frame step
    // More frames than the sequence needs, so one that resumed twice or went on too long would add
    // lines.
    int frames;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"one second of game time is 60 frames",
       {{Wait::Seconds, 1}},
       1,
       0,
       70,
       {"start@0", "step@60", "done@60"}},
      {"half the time scale doubles the frames",
       {{Wait::Seconds, 1}},
       0.5f,
       0,
       130,
       {"start@0", "step@120", "done@120"}},
      {"a float wait of 0.1 s is six frames",
       {{Wait::Seconds, 0.1f}},
       1,
       0,
       10,
       {"start@0", "step@6", "done@6"}},
      {"a zero wait still waits a frame", {{Wait::Seconds, 0}}, 1, 0, 3, {"start@0", "step@1", "done@1"}},
      {"a stopped clock holds game-time waits", {{Wait::Seconds, 0.1}}, 0, 0, 30, {"start@0"}},
      {"real time ignores the time scale",
       {{Wait::RealSeconds, 1}},
       0.5f,
       0,
       70,
       {"start@0", "step@60", "done@60"}},
      {"next frame, one at a time",
       {{Wait::Frame}, {Wait::Frame}, {Wait::Frame}},
       1,
       0,
       5,
       {"start@0", "step@1", "step@2", "step@3", "done@3"}},
      {"end of frame comes in the frame it was asked in, then the next frame",
       {{Wait::Frame}, {Wait::EndOfFrame}, {Wait::EndOfFrame}, {Wait::Frame}},
       1,
       0,
       5,
       {"start@0", "step@1", "step@1", "step@2", "step@3", "done@3"}},
      {"until waits for the condition", {{Wait::Until}}, 1, 5, 10, {"start@0", "step@5", "done@5"}},
      {"until a condition that already holds resumes in the next frame",
       {{Wait::Frame}, {Wait::Until}},
       1,
       -1,
       5,
       {"start@0", "step@1", "step@2", "done@2"}},
      {"a nested sequence runs to its end before the caller goes on",
       {{Wait::Nested, 2}, {Wait::Frame}},
       1,
       0,
       6,
       {"start@0", "inner@1", "inner@2", "step@2", "step@3", "done@3"}},
      {"a nested sequence without waits ends at once",
       {{Wait::Nested, 0}},
       1,
       0,
       2,
       {"start@0", "step@0", "done@0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.engine.types().add<Runner>("Runner");
    auto* r = w.make("R")->addComponent<Runner>();
    if (c.readyAtFrame < 0) r->ready = true;
    int readyAt = c.readyAtFrame;
    // The hook sets the flag in frame 5 and the case expects "step@5", so conditions have to be
    // tested after the frame hooks of the same frame.
    r->on["frame"] = [readyAt](Probe& p) {
      if (p.engine().time().frameCount() == readyAt) static_cast<Runner&>(p).ready = true;
    };
    w.engine.time().setTimeScale(c.timeScale);
    // An id of 0 would mean that the sequence was refused.
    EXPECT_NE(r->startSequence(r->run(c.steps)), 0u);
    w.frames(c.frames);
    EXPECT_EQ(steps(w), c.expected);
    EXPECT_EQ(w.engine.log().entries().size(), 0u) << w.logged();
  }
}

// A ticker and a repeating call run side by side on one component. After three frames one of them
// or both are ended, and 12 more frames show what is still running. Deactivating and stopping end
// only the sequence; destroying ends the delayed call as well.
TEST(SequenceEnds, WithTheirObjectOrWhenStopped) {
  struct Case {
    const char* name;
    void (*end)(World&, Runner&, SequenceId);
    bool delayedCallFires;  // the repeating delayed call on the same component goes on
    // The last frame with a tick. The ending is applied between frames 3 and 4, so the ticker
    // stops at 3; a destroyed object still lives through frame 4 and ticks once more.
    int lastTick;           // a destroy waits for the end of the frame
  };
  const std::vector<Case> cases = {
      {"object deactivated", [](World&, Runner& r, SequenceId) { r.object().setActive(false); }, true, 3},
      {"parent deactivated",
       [](World& w, Runner& r, SequenceId) {
         // R keeps its own active flag here and is inactive only through P, so the later
         // reactivation passes it by.
         Object* parent = w.make("P");
         r.transform().setParent(&parent->transform());
         parent->setActive(false);
       },
       true, 3},
      {"stopped by id", [](World&, Runner& r, SequenceId id) { r.stopSequence(id); }, true, 3},
      {"all stopped", [](World&, Runner& r, SequenceId) { r.stopAllSequences(); }, true, 3},
      {"object destroyed", [](World& w, Runner& r, SequenceId) { w.engine.destroy(&r.object()); }, false, 4},
      {"component destroyed", [](World& w, Runner& r, SequenceId) { w.engine.destroy(&r); }, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.engine.types().add<Runner>("Runner");
    // A Ref and not a plain pointer, because two of the cases free the component and the code
    // below must be able to tell.
    Ref<Runner> r = w.make("R")->addComponent<Runner>();
    SequenceId id = r->startSequence(r->ticker());
    // 0.05 s is three frames of 1/60 s, so the call comes in frames 3, 6, 9 and so on.
    r->invokeRepeating("Fire", 0.05f, 0.05f);
    w.frames(3);
    c.end(w, *r, id);
    w.frames(9);
    if (r && !r->object().activeSelf()) r->object().setActive(true);  // the sequence stays ended
    w.frames(3);
    Lines ticks, fires;
    for (const auto& l : steps(w)) (l.starts_with("tick") ? ticks : fires).push_back(l);
    Lines expectedTicks;
    for (int frame = 0; frame <= c.lastTick; ++frame)
      expectedTicks.push_back("tick@" + std::to_string(frame));
    EXPECT_EQ(ticks, expectedTicks);
    if (c.delayedCallFires) {
      // 3 + 9 + 3 = 15 frames were run, which leaves room for five calls, including those made
      // while the object was inactive.
      EXPECT_EQ(fires, (Lines{"Fire@3", "Fire@6", "Fire@9", "Fire@12", "Fire@15"}));
    } else {
      // The component is freed at the end of frame 4, before the call due in frame 6.
      EXPECT_EQ(fires, Lines{"Fire@3"});
    }
    EXPECT_EQ(w.engine.scheduler().sequenceCount(), 0u);
  }
}

class Sequences : public CoreTest {
 protected:
  Sequences() {
    engine.types().add<Runner>("Runner");
    runner = make("R")->addComponent<Runner>();
  }
  // Belongs to the engine and dangles once R is freed, so a test that frees R must not use it
  // afterwards.
  Runner* runner;
};

// The ticker stops after frame 1, while the sequence started beside it on the same component
// counts on to 3.
TEST_F(Sequences, StoppingOneLeavesTheOthers) {
  SequenceId first = runner->startSequence(runner->ticker());
  runner->startSequence(runner->frames(3));
  EXPECT_NE(first, 0u);
  frames(1);
  runner->stopSequence(first);
  frames(3);
  EXPECT_EQ(steps(*this), (Lines{"tick@0", "tick@1", "inner@1", "inner@2", "inner@3"}));
}

// Only the outer sequence has an id the caller knows. Stopping it in the middle of the nested one
// must end both, or "inner@3" would follow and the scheduler would still hold a sequence.
TEST_F(Sequences, StoppingTheOuterSequenceEndsTheNestedOne) {
  SequenceId id = runner->startSequence(runner->run({{Wait::Nested, 5}}));
  frames(2);
  runner->stopSequence(id);
  frames(5);
  EXPECT_EQ(steps(*this), (Lines{"start@0", "inner@1", "inner@2"}));
  EXPECT_EQ(engine.scheduler().sequenceCount(), 0u);
}

// ticker() is called before startSequence refuses it, and still no "tick@0" is recorded. Calling a
// sequence function therefore runs none of its body; startSequence does that.
TEST_F(Sequences, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
  runner->object().setActive(false);
  EXPECT_EQ(runner->startSequence(runner->ticker()), 0u);
  frames(3);
  EXPECT_EQ(steps(*this), Lines{});
  EXPECT_NE(loggedWith({"sequence not started", "'R'", "inactive"}), "") << logged();
  EXPECT_EQ(engine.log().count(LogLevel::Warning), 1);
}

TEST_F(Sequences, DeactivatingItsOwnObjectEndsTheSequenceSafely) {
  runner->startSequence(runner->deactivateSelf());
  frames(4);
  EXPECT_EQ(without(log.of("R"), "frame"),
            (Lines{"create", "enable", "first", "disable", "still running after deactivating"}));
  EXPECT_EQ(engine.scheduler().sequenceCount(), 0u);
}

// The sequence frees its own component while its body is running, so what the body keeps must last
// until its next wait. The empty log shows that it was not resumed after that.
TEST_F(Sequences, FreeingItsOwnObjectAtOnceEndsTheSequenceSafely) {
  runner->startSequence(runner->freeOwnObject());
  frames(4);
  EXPECT_EQ(engine.find("R"), nullptr);
  EXPECT_EQ(engine.scheduler().sequenceCount(), 0u);
  EXPECT_EQ(engine.log().entries().size(), 0u) << logged();
}

// The new sequence runs up to its first wait as soon as it is started, hence a tick in frame 1 and
// not in frame 2. The one that started it has ended, so a single sequence remains.
TEST_F(Sequences, ASequenceMayStartAnother) {
  runner->startSequence(runner->startsAnother());
  frames(3);
  EXPECT_EQ(steps(*this), (Lines{"tick@1", "tick@2", "tick@3"}));
  EXPECT_EQ(engine.scheduler().sequenceCount(), 1u);
}

}  // namespace
}  // namespace bl::test
