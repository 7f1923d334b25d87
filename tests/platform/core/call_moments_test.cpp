// Each per-step hook visits only the components whose type implements it, in
// creation order, and components switched on, off, made or freed during a
// frame get their steps from the right moment on.
#include <string>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Implements one per-step hook only.
class FrameOnly : public Component {
 public:
  void everyFrame() override {
    if (auto* log = engine().system<HookLog>()) log->add(object().name() + ":frame");
  }
};
// Implements none of its own, but inherits all of them.
class ProbeChild : public Probe {};

TEST(CallMoments, TypesListOnlyTheHooksTheyImplement) {
  EXPECT_EQ(callMomentsOf<Marker>(), 0);
  EXPECT_EQ(callMomentsOf<FrameOnly>(), kEveryFrame);
  constexpr uint16_t kSteps = kEveryPhysicsStep | kEveryFrame | kAfterEveryFrame;
  EXPECT_EQ(callMomentsOf<Probe>(), kSteps);  // and no trigger or collision hooks
  EXPECT_EQ(callMomentsOf<ProbeChild>(), kSteps);
  World w;
  EXPECT_EQ(w.engine.types().find<Marker>()->callMoments, 0);
  EXPECT_EQ(w.engine.types().find<Probe>()->callMoments, kSteps);
}

class CallMomentOrder : public CoreTest {
 protected:
  // One object's hooks without its physics steps, which not every frame has.
  Lines steps(const std::string& object) const { return without(log.of(object), "physics"); }
};

TEST_F(CallMomentOrder, ComponentsOfDifferentTypesStepInCreationOrder) {
  probe("A");
  make("B")->addComponent<FrameOnly>();
  make("M")->addComponent<Marker>();
  make("C")->addComponent<ProbeChild>();
  frames(1);
  log.take();
  frames(1);
  Lines frameHooks;
  for (const auto& l : log.lines) {
    if (l.ends_with(":frame")) frameHooks.push_back(l);
  }
  EXPECT_EQ(frameHooks, (Lines{"A:frame", "B:frame", "C:frame"}));
}

TEST_F(CallMomentOrder, SwitchedOnDuringAFrameStepsFromTheRightMomentOn) {
  Probe* a = probe("A");
  Probe* started = probe("Started");
  Probe* fresh = probe("Fresh");
  fresh->setEnabled(false);  // never had its first frame
  frames(1);
  started->setEnabled(false);
  a->on["frame"] = [&](Probe&) {
    started->setEnabled(true);
    fresh->setEnabled(true);
    a->on.erase("frame");
  };
  log.take();
  frames(1);
  // Started before: it comes after A, so it gets this frame's steps at once.
  EXPECT_EQ(steps("Started"), (Lines{"enable", "frame", "after"}));
  // Never started: its first frame opens the next frame, then it steps as the others do.
  EXPECT_EQ(steps("Fresh"), (Lines{"enable"}));
  log.take();
  frames(1);
  EXPECT_EQ(steps("Fresh"), (Lines{"first", "frame", "after"}));
}

TEST_F(CallMomentOrder, SwitchedOffMadeOrFreedDuringAFrameIsSafe) {
  Probe* a = probe("A");
  Probe* off = probe("Off");
  Probe* freed = probe("Freed");
  probe("Last");
  frames(1);
  a->on["frame"] = [&](Probe&) {
    off->setEnabled(false);
    engine.destroyImmediate(&freed->object());
    probe("Made");
    a->on.erase("frame");
  };
  log.take();
  frames(1);
  EXPECT_EQ(steps("Off"), (Lines{"disable"}));
  EXPECT_EQ(steps("Freed"), (Lines{"disable", "destroy"}));
  EXPECT_EQ(steps("Made"), (Lines{"create", "enable"}));  // its steps start with the next frame
  EXPECT_EQ(steps("Last"), (Lines{"frame", "after"}));
  log.take();
  frames(1);
  EXPECT_EQ(steps("Made"), (Lines{"first", "frame", "after"}));
  EXPECT_EQ(steps("Freed"), Lines{});
}

}  // namespace
}  // namespace bl::test
