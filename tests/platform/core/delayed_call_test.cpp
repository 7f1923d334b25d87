// Delayed calls by method name, once or repeating, in game time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Schedules methods by name through `invoke` and `invokeRepeating`, steps the engine a fixed
// number of frames and compares the calls that ran. The methods write their name and the frame
// count, so a line such as "Fire@30" shows both what ran and when. A frame is 1/60 s of game time
// at normal time scale, which turns every delay in the tables into a frame number. The names must
// first be registered in `describe`, since scheduling looks them up there.
class Caller : public Probe {
 public:
  void Fire() { record("Fire@" + std::to_string(engine().time().frameCount())); }
  void Other() { record("Other@" + std::to_string(engine().time().frameCount())); }
  void Again() {
    record("Again@" + std::to_string(engine().time().frameCount()));
    // Schedules itself anew from inside the running call: 0.25 s is 15 frames, so a call in frame
    // 15 leads to the next in frame 30.
    invoke("Again", 0.25f);
  }
  void Last() {
    record("Last@" + std::to_string(engine().time().frameCount()));
    // Cancels its own repetition while it is being run; the scheduler must then not put the call
    // back in its queue.
    cancelInvoke("Last");
  }
  static void describe(TypeBuilder<Caller>& t) {
    t.message("Fire", &Caller::Fire).message("Other", &Caller::Other).message("Again", &Caller::Again);
    t.message("Last", &Caller::Last);
  }
};

class DelayedCalls : public CoreTest {
 protected:
  DelayedCalls() {
    // The type has to be registered before the component is added. The log is emptied last, to
    // drop the lines from creating and enabling it.
    engine.types().add<Caller>("Caller");
    caller = make("C")->addComponent<Caller>();
    log.take();
  }
  // The calls made, without the frame hooks.
  Lines calls() {
    // Does not empty the log, so a second use also returns the calls seen by the first.
    Lines out;
    for (const auto& l : log.of("C")) {
      if (l.find('@') != std::string::npos) out.push_back(l);
    }
    return out;
  }
  Caller* caller;
};

TEST(DelayedCall, FiresAtItsGameTime) {
  struct Case {
    const char* name;
    float delay, repeat, timeScale;
    int frames;
    Lines expected;
  };
  // Frames are delay / (timeScale / 60): 0.5 s at scale 1 is frame 30, and at scale 0.5 it is
  // frame 60. A repeat of 0.25 s adds 15 frames at scale 1 and 30 at scale 0.5.
  const std::vector<Case> cases = {
      {"once after half a second", 0.5f, 0, 1, 60, {"Fire@30"}},
      {"no delay fires in the next frame", 0, 0, 1, 5, {"Fire@1"}},
      {"repeating", 0.5f, 0.25f, 1, 60, {"Fire@30", "Fire@45", "Fire@60"}},
      {"half the time scale doubles the wait", 0.5f, 0, 0.5f, 60, {"Fire@60"}},
      {"repeating at half the time scale", 0.25f, 0.25f, 0.5f, 60, {"Fire@30", "Fire@60"}},
      {"a stopped clock never fires", 0.1f, 0, 0, 60, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case restarts the frame count and keeps one case's time scale out of
    // the next.
    World w;
    w.engine.types().add<Caller>("Caller");
    auto* caller = w.make("C")->addComponent<Caller>();
    w.engine.time().setTimeScale(c.timeScale);
    if (c.repeat > 0) {
      caller->invokeRepeating("Fire", c.delay, c.repeat);
    } else {
      caller->invoke("Fire", c.delay);
    }
    w.frames(c.frames);
    Lines got;
    for (const auto& l : w.log.of("C")) {
      if (l.starts_with("Fire@")) got.push_back(l);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(DelayedCalls, CancelByNameOrAll) {
  caller->invoke("Fire", 0.1f);
  caller->invokeRepeating("Other", 0.1f, 0.1f);
  EXPECT_TRUE(caller->isInvoking("Fire"));
  EXPECT_TRUE(caller->isInvoking(""));
  caller->cancelInvoke("Fire");
  EXPECT_FALSE(caller->isInvoking("Fire"));
  EXPECT_TRUE(caller->isInvoking("Other"));
  frames(12);
  // 0.1 s is 6 frames, so "Other" runs in frames 6 and 12. The same list after 12 more frames
  // shows that nothing ran in 18 or 24.
  EXPECT_EQ(calls(), (Lines{"Other@6", "Other@12"}));
  caller->cancelInvoke();
  EXPECT_FALSE(caller->isInvoking(""));
  frames(12);
  EXPECT_EQ(calls(), (Lines{"Other@6", "Other@12"}));
}

TEST_F(DelayedCalls, ACallMayScheduleOrCancelItself) {
  caller->invoke("Again", 0.25f);
  caller->invokeRepeating("Last", 0.25f, 0.25f);
  frames(60);
  // Both calls fall due in frame 15 and run in the order they were scheduled. "Last" cancels
  // itself there, while "Again" goes on every 15 frames.
  EXPECT_EQ(calls(), (Lines{"Again@15", "Last@15", "Again@30", "Again@45", "Again@60"}));
}

TEST_F(DelayedCalls, FireOnInactiveObjectsAndDisabledComponents) {
  caller->invoke("Fire", 0.1f);
  caller->invoke("Other", 0.2f);
  caller->setEnabled(false);
  caller->object().setActive(false);
  frames(12);
  EXPECT_EQ(calls(), (Lines{"Fire@6", "Other@12"}));
}

TEST_F(DelayedCalls, DieWithTheirComponent) {
  struct Case {
    const char* name;
    void (*kill)(Engine&, Caller&);
  };
  const std::vector<Case> cases = {
      {"component destroyed", [](Engine& e, Caller& c) { e.destroy(&c); }},
      {"object destroyed", [](Engine& e, Caller& c) { e.destroy(&c.object()); }},
      {"parent destroyed",
       [](Engine& e, Caller& c) {
         // The caller is moved under the new parent first, so that it goes as part of the
         // destroyed subtree.
         Object* parent = e.createObject("P");
         c.transform().setParent(&parent->transform());
         e.destroy(parent);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.engine.types().add<Caller>("Caller");
    auto* caller = w.make("C")->addComponent<Caller>();
    caller->invokeRepeating("Fire", 0.1f, 0.1f);
    c.kill(w.engine, *caller);
    w.frames(30);
    // The first call would be due in frame 6, but the component is gone at the end of frame 1. The
    // raw lines are searched here, so the object name is part of the prefix.
    for (const auto& l : w.log.lines) EXPECT_FALSE(l.starts_with("C:Fire")) << l;
    EXPECT_EQ(w.engine.log().entries().size(), 0u) << w.logged();
  }
}

TEST_F(DelayedCalls, AnUnknownMethodIsReported) {
  caller->invoke("Nope", 0.1f);
  caller->invokeRepeating("AlsoNope", 0.1f, 1);
  // The error comes from the scheduling call itself, before a frame has run. The count of 2 after
  // the frames shows that nothing is reported again when the delay has passed.
  EXPECT_NE(loggedWith({"'Nope'", "'C'", "Caller", "no such method"}), "") << logged();
  EXPECT_NE(loggedWith({"'AlsoNope'", "no such method"}), "") << logged();
  EXPECT_FALSE(caller->isInvoking(""));
  frames(10);
  EXPECT_EQ(engine.log().entries().size(), 2u) << logged();
}

}  // namespace
}  // namespace bl::test
