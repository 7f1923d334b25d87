// Call moments: the order of one frame, and when each component gets its
// creation, enable, first-frame and frame hooks.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Runs one sequence and one delayed call so that their moments show in the log.
class Stepper : public Probe {
 public:
  void Fire() { record("invoke"); }
  Sequence nextFrameThenEnd();
  // The name has to be registered, as `invoke` finds the method through it.
  static void describe(TypeBuilder<Stepper>& t) { t.message("Fire", &Stepper::Fire); }
};

// Each wait hands control back to the engine until its moment comes. Started in frame 1, the
// sequence resumes in frame 2 and records "seq", then waits for the end of that same frame and
// records "eof" after rendering.
Sequence Stepper::nextFrameThenEnd() {
  co_await nextFrame();
  record("seq");
  co_await endOfFrame();
  record("eof");
}

using FrameOrder = CoreTest;

// Frame 1 sets up work for every moment, and frame 2 is the one whose log is compared. The
// expected list is exact, so an extra, missing or moved line fails the test.
TEST_F(FrameOrder, OneFrameRunsEveryMomentInOrder) {
  engine.types().add<Stepper>("Stepper");
  engine.scenes().addScene("Next",
                           [](Engine& e, LoadContext&) { e.createObject("Fresh")->addComponent<Marker>(); });
  Object* a = make("A");
  // A has to survive the scene change, as it holds the hooks that show the order. Its child V
  // stays with it, while Old belongs to the scene and is destroyed.
  engine.keepAcrossLoads(a);
  auto* stepper = a->addComponent<Stepper>();
  Probe* victim = probe("V", a);
  probe("Old");
  // Runs once, in frame 1. The sequence, the delayed call and the scene load requested here all
  // take effect in frame 2.
  stepper->on["first"] = [](Probe& p) {
    auto& s = static_cast<Stepper&>(p);
    s.startSequence(s.nextFrameThenEnd());
    s.invoke("Fire", 0);
    s.engine().scenes().loadScene("Next");
  };
  stepper->on["frame"] = [this, victim](Probe& p) {
    // Late is made during the every-frame steps of frame 1, too late for that frame's first-frame
    // pass, so its "first" appears in frame 2. V is marked in frame 2 and goes at the end of it.
    if (engine.time().frameCount() == 1) {
      probe("Late", &p.object());
    } else {
      engine.destroy(&victim->object());
    }
  };

  frames(1);
  // Drops all of frame 1. The engine's own moments, the lines without an object name, are switched
  // on just for the frame under test.
  log.take();
  log.systemMoments = true;
  frames(1);  // 2/60 s in all: one physics step falls in this frame
  // Only A's frame hooks matter here; the others show the scene change, first frame and destroy.
  Lines got;
  for (const auto& line : log.lines) {
    // Lines such as "V:frame" only repeat what A shows, but "Late:first" and "V:destroy" must pass
    // the filter.
    bool quietFrameHook =
        (line.starts_with("V:") || line.starts_with("Old:") || line.starts_with("Late:")) &&
        (line.ends_with(":frame") || line.ends_with(":after") || line.ends_with(":physics"));
    if (!quietFrameHook) got.push_back(line);
  }
  EXPECT_EQ(got, (Lines{"Old:disable", "Old:destroy",  // scene change
                        "Late:first",                  // first-frame steps
                        "A:physics", "physics",        // physics step: hooks, then the simulation
                        "A:frame",                     // every-frame steps
                        "A:seq", "A:invoke",           // due sequences, then due delayed calls
                        "tweens",                      // systems' frame update
                        "A:after",                     // after-every-frame steps
                        "render",                      // rendering
                        "A:eof",                       // end-of-frame waits
                        "V:disable", "V:destroy",      // pending destroys
                        "end"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
  EXPECT_NE(engine.find("Fresh"), nullptr);
}

// Hook names stand without the "X:" in front, and a mark from the script appears with "@" before
// its text.
struct LifecycleCase {
  const char* name;
  std::function<void(World&)> script;
  Lines expected;  // the hooks of object "X" and the script's marks, physics steps left out
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<LifecycleCase>& lifecycleCases() {
  static const std::vector<LifecycleCase> cases = {
      {"an active object is created and enabled at once, first frame comes before every frame",
       [](World& w) {
         w.probe("X");
         w.mark("X", "made");
         w.frames(2);
       },
       {"create", "enable", "@made", "first", "frame", "after", "frame", "after"}},
      {"an object made inactive gets no hook until it is activated",
       [](World& w) {
         Object* x = w.make("X", nullptr, false);
         // The object is inactive when the component is added, so even the creation hook waits.
         // The three frames show that nothing arrives in between.
         x->addComponent<Probe>();
         w.frames(3);
         w.mark("X", "activate");
         x->setActive(true);
         w.frames(1);
       },
       {"@activate", "create", "enable", "first", "frame", "after"}},
      {"a child of an inactive parent waits for the parent",
       [](World& w) {
         Object* parent = w.make("P", nullptr, false);
         // X is active by its own flag but not in effect, as that also depends on the parent.
         w.probe("X", parent);
         w.frames(2);
         w.mark("X", "activate");
         parent->setActive(true);
         w.frames(1);
       },
       {"@activate", "create", "enable", "first", "frame", "after"}},
      {"an object made during every-frame starts at the start of the next frame",
       [](World& w) {
         Probe* spawner = w.probe("Spawner");
         spawner->on["frame"] = [&w](Probe& p) {
           w.probe("X");
           // Removing the hook keeps frame 2 from making another X. X is created during frame 1
           // but gets no "after" in it, although that step is still to come.
           p.on.erase("frame");
         };
         w.frames(1);
         w.mark("X", "frame 1 over");
         w.frames(1);
       },
       {"create", "enable", "@frame 1 over", "first", "frame", "after"}},
      {"an object made during after-every-frame starts at the start of the next frame",
       [](World& w) {
         Probe* spawner = w.probe("Spawner");
         spawner->on["after"] = [&w](Probe& p) {
           w.probe("X");
           p.on.erase("after");
         };
         w.frames(1);
         w.mark("X", "frame 1 over");
         w.frames(1);
       },
       {"create", "enable", "@frame 1 over", "first", "frame", "after"}},
      {"an object made by a first-frame hook starts in the same first-frame pass",
       [](World& w) {
         Probe* spawner = w.probe("Spawner");
         // The pass has to take in components that are added while it runs. X then also gets the
         // every-frame steps of this same frame.
         spawner->on["first"] = [&w](Probe&) { w.probe("X"); };
         w.frames(1);
       },
       {"create", "enable", "first", "frame", "after"}},
      {"a disabled component is created but gets nothing more until it is enabled",
       [](World& w) {
         Object* x = w.make("X", nullptr, false);
         // The object must be inactive here: on an active one the component would be enabled
         // before it could be switched off. Activation then brings "create" alone.
         x->addComponent<Probe>()->setEnabled(false);
         x->setActive(true);
         w.frames(3);
         w.mark("X", "enable");
         x->getComponent<Probe>()->setEnabled(true);
         w.frames(1);
       },
       {"create", "@enable", "enable", "first", "frame", "after"}},
      {"disabling and enabling a component calls its hooks each time, first frame once",
       [](World& w) {
         Probe* x = w.probe("X");
         w.frames(1);
         x->setEnabled(false);
         // Repeating the same state is no change, so a single "disable" is expected.
         x->setEnabled(false);
         w.frames(2);
         x->setEnabled(true);
         w.frames(1);
       },
       {"create", "enable", "first", "frame", "after", "disable", "enable", "frame", "after"}},
      {"a component switched off and on before its first frame starts once",
       [](World& w) {
         Probe* x = w.probe("X");
         x->setEnabled(false);
         // A frame passes while the component is off and must not use up its "first". The quick
         // switching afterwards gives one line per change but still one "first", so the component
         // may not be started twice.
         w.frames(1);
         x->setEnabled(true);
         x->setEnabled(false);
         x->setEnabled(true);
         w.frames(1);
       },
       {"create", "enable", "disable", "enable", "disable", "enable", "first", "frame", "after"}},
      {"an object deactivated before its first frame starts once it is back",
       [](World& w) {
         Probe* x = w.probe("X");
         // The object is taken out before a frame has run, so the pending first-frame hook has to
         // wait until it is active again.
         x->object().setActive(false);
         w.frames(2);
         w.mark("X", "back");
         x->object().setActive(true);
         w.frames(1);
       },
       {"create", "enable", "disable", "@back", "enable", "first", "frame", "after"}},
      {"deactivating and activating a parent disables and enables the child's components",
       [](World& w) {
         Object* parent = w.make("P");
         w.probe("X", parent);
         w.frames(1);
         // The child's own flag is untouched; its components follow the parent's state. The two
         // frames in between bring no hooks, and "first" is not repeated on return.
         parent->setActive(false);
         w.frames(2);
         parent->setActive(true);
         w.frames(1);
       },
       {"create", "enable", "first", "frame", "after", "disable", "enable", "frame", "after"}},
      {"a child that is itself inactive stays quiet when its parent is switched",
       [](World& w) {
         Object* parent = w.make("P");
         // X is inactive by its own flag, so switching the parent never makes it active and not
         // even "create" is called.
         w.probe("X", parent, false);
         parent->setActive(false);
         parent->setActive(true);
         w.frames(2);
       },
       {}},
      {"a disabled component on an object that is switched off and on gets no enable or disable",
       [](World& w) {
         Probe* x = w.probe("X");
         // The enabled flag is kept while the object goes off and on. Because it is false, neither
         // change calls a hook, and the only "disable" comes from this line.
         x->setEnabled(false);
         x->object().setActive(false);
         x->object().setActive(true);
         w.frames(1);
       },
       {"create", "enable", "disable"}},
      {"a component added to an active object is created and enabled at once",
       [](World& w) {
         Object* x = w.make("X");
         // The object has already lived through a frame, yet a component added later gets its own
         // creation, enable and first-frame hooks.
         w.frames(1);
         w.mark("X", "add");
         x->addComponent<Probe>();
         w.frames(1);
       },
       {"@add", "create", "enable", "first", "frame", "after"}},
      {"moving an object under an inactive parent disables it, back to the root enables it",
       [](World& w) {
         Object* parent = w.make("P", nullptr, false);
         Probe* x = w.probe("X");
         w.frames(1);
         x->transform().setParent(&parent->transform());
         w.frames(1);
         // No frame follows, so the expected "enable" shows that changing the parent calls the
         // hook at once and does not wait for the next frame.
         x->transform().setParent(nullptr);
       },
       {"create", "enable", "first", "frame", "after", "disable", "enable"}},
  };
  return cases;
}

TEST(Lifecycle, HooksComeInTheirOrder) {
  for (const auto& c : lifecycleCases()) {
    SCOPED_TRACE(c.name);
    World w;
    c.script(w);
    // Physics steps do not fall evenly on frames, so their lines are left out of the comparison.
    EXPECT_EQ(without(w.log.of("X"), "physics"), c.expected);
    // A case also fails if the engine logged anything while its script ran.
    EXPECT_EQ(w.engine.log().entries().size(), 0u) << w.logged();
  }
}

TEST_F(FrameOrder, DisabledComponentsGetNoFrameOrPhysicsSteps) {
  Probe* x = probe("X");
  x->setEnabled(false);
  // Drops the lines from creating, enabling and disabling. Sixty frames are a second of game time,
  // which gives physics steps ample chance to show up.
  log.take();
  frames(60);
  EXPECT_EQ(log.of("X"), Lines{});
  EXPECT_FALSE(x->isActiveAndEnabled());
}

}  // namespace
}  // namespace bl::test
