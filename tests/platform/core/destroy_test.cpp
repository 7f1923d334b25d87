// Destroy takes effect at the end of the frame (or after a delay) and takes the subtree with it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

using Destroy = CoreTest;

// The killer destroys X in its every-frame hook and looks at it again in its after-every-frame
// hook of the same frame. At that point X must still be found by name and tag and its references
// must still be set, with only `isDestroying` telling the difference. The subtree is freed once
// the frame's hooks are done.
TEST_F(Destroy, ObjectStaysAliveAndFoundUntilTheEndOfTheFrame) {
  Object* x = make("X");
  x->setTag("Target");
  probe("Child", x);
  // One reference each to the object, its child and the child's component, as all three must turn
  // null when the subtree goes.
  Ref<Object> xRef = x;
  Ref<Object> childRef = x->transform().find("Child")->object();
  Ref<Probe> childProbe = x->transform().find("Child")->object().getComponent<Probe>();
  Probe* killer = probe("Killer");
  killer->on["frame"] = [&](Probe& p) {
    engine.destroy(x);
    // The hook removes itself, so the destroy is requested in the first frame only.
    p.on.erase("frame");
  };
  killer->on["after"] = [&](Probe& p) {
    p.record(std::string("sees X: ") + (engine.find("X") == x ? "found" : "missing") +
             (engine.findWithTag("Target") == x ? ", tag found" : ", tag missing") +
             (xRef && childRef && childProbe ? ", refs set" : ", refs null") +
             (x->isDestroying() && childRef->isDestroying() ? ", destroying" : ""));
    p.on.erase("after");
  };
  frames(1);
  // The probe logs the hook's name before it runs the script, so "after" stands ahead of the line
  // that the script records.
  EXPECT_EQ(log.of("Killer"), (Lines{"create", "enable", "first", "frame", "after",
                                     "sees X: found, tag found, refs set, destroying"}));
  // The child still gets its "after" hook although its parent was marked for destruction earlier
  // in the frame.
  EXPECT_EQ(log.of("Child"), (Lines{"create", "enable", "first", "frame", "after", "disable", "destroy"}));
  EXPECT_FALSE(xRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(childProbe.get(), nullptr);
  EXPECT_EQ(engine.find("X"), nullptr);
  EXPECT_EQ(engine.find("X/Child"), nullptr);
  EXPECT_EQ(engine.findWithTag("Target"), nullptr);
  // Just the killer is left.
  EXPECT_EQ(engine.objectCount(), 1u);
  frames(1);
  // Another frame must not run the destroy hook a second time.
  EXPECT_EQ(log.count("Child:destroy"), 1);
}

// A delay of 0.5 s is 30 frames at scale 1, so the object is alive after 29 and gone after the
// 30th. At scale 0.5 the same delay takes 60 frames, which gives 59.
struct DelayCase {
  const char* name;
  float delay;  // s of game time
  float timeScale;
  int lastAliveFrame;  // the object is gone at the end of the next frame
};

TEST(DestroyDelay, WaitsForGameTime) {
  const std::vector<DelayCase> cases = {
      {"half a second is 30 frames of 1/60 s", 0.5f, 1, 29},
      {"half the time scale doubles the frames", 0.5f, 0.5f, 59},
      {"a tiny delay still waits for the end of the frame", 0.001f, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.engine.time().setTimeScale(c.timeScale);
    Ref<Object> x = w.make("X");
    w.engine.destroy(x.get(), c.delay);
    // Runs no frame at all for the tiny delay, which checks that the object is still there right
    // after the destroy call.
    w.frames(c.lastAliveFrame);
    EXPECT_TRUE(x);
    EXPECT_EQ(w.engine.find("X"), x.get());
    w.frames(1);
    EXPECT_FALSE(x);
  }
}

// The second request frees the object at the end of frame 1, while the delayed one is due about
// frame 6. Running 10 more frames passes that time, and the late request must find nothing to do
// and log no error.
TEST_F(Destroy, DelayedDestroyOfAnObjectAlreadyGoneIsHarmless) {
  Ref<Object> x = make("X");
  engine.destroy(x.get(), 0.1f);
  engine.destroy(x.get());
  frames(1);
  EXPECT_FALSE(x);
  frames(10);
  EXPECT_EQ(engine.log().entries().size(), 0u) << logged();
}

// The lines keep their object name in front, as the order between different objects is part of
// what is checked.
struct HookDestroyCase {
  const char* name;
  std::function<void(World&)> script;
  Lines expected;  // every line but the frame and physics hooks
};

TEST(DestroyInHooks, IsSafe) {
  const std::vector<HookDestroyCase> cases = {
      {"an object destroying itself in every-frame still gets its after-every-frame",
       [](World& w) {
         Probe* x = w.probe("X");
         x->on["frame"] = [&w](Probe& p) { w.engine.destroy(&p.object()); };
         x->on["after"] = [](Probe& p) { p.record("after-every-frame ran"); };
         // The second frame shows that no further hook reaches X once it is gone.
         w.frames(2);
       },
       {"X:create", "X:enable", "X:first", "X:after-every-frame ran", "X:disable", "X:destroy"}},
      {"a destroy hook that destroys another object takes it down in the same pass",
       [](World& w) {
         Probe* x = w.probe("X");
         w.probe("Y");
         // The request for Y is made while pending destroys are being carried out. That pass must
         // pick up what is added during it, since Y has to be gone after this one frame.
         x->on["destroy"] = [&w](Probe&) { w.engine.destroy(w.engine.find("Y")); };
         w.engine.destroy(&x->object());
         w.frames(1);
         w.mark("Y", w.engine.find("Y") ? "still there" : "gone");
       },
       {"X:create", "X:enable", "Y:create", "Y:enable", "X:first", "Y:first", "X:disable", "X:destroy",
        "Y:disable", "Y:destroy", "Y:@gone"}},
      {"destroying twice, and a child with its parent, gives one destroy hook each",
       [](World& w) {
         Object* parent = w.make("P");
         Probe* x = w.probe("X", parent);
         w.frames(1);
         // X is requested twice directly and once through its parent, all before the end of the
         // frame, yet its hooks may run only once.
         w.engine.destroy(&x->object());
         w.engine.destroy(parent);
         w.engine.destroy(&x->object());
         w.frames(1);
       },
       {"X:create", "X:enable", "X:first", "X:disable", "X:destroy"}},
      {"a child destroying its parent takes itself down too",
       [](World& w) {
         Object* parent = w.make("P");
         Probe* x = w.probe("X", parent);
         // The hook's own object is below the parent it destroys. It stays valid for the rest of
         // the frame and goes with the parent at the end.
         x->on["first"] = [&w](Probe& p) { w.engine.destroy(p.object().parent()); };
         w.frames(2);
         w.mark("X", w.engine.objectCount() == 0 ? "all gone" : "left over");
       },
       {"X:create", "X:enable", "X:first", "X:disable", "X:destroy", "X:@all gone"}},
      {"freeing an object at once from a hook skips its remaining hooks",
       [](World& w) {
         Probe* x = w.probe("X");
         w.probe("Y");
         // Y is freed in the middle of the first-frame pass, before its own turn. The pass must
         // skip it, so Y gets disable and destroy but no "first".
         x->on["first"] = [&w](Probe&) { w.engine.destroyImmediate(w.engine.find("Y")); };
         w.frames(2);
       },
       {"X:create", "X:enable", "Y:create", "Y:enable", "X:first", "Y:disable", "Y:destroy"}},
      {"a destroy hook may make a new object",
       [](World& w) {
         Probe* x = w.probe("X");
         // The new object appears during the destroy pass that ends frame 1, so its "first" comes
         // in frame 2. That is why two frames are run.
         x->on["destroy"] = [&w](Probe&) { w.probe("Heir"); };
         w.engine.destroy(&x->object());
         w.frames(2);
       },
       {"X:create", "X:enable", "X:first", "X:disable", "X:destroy", "Heir:create", "Heir:enable",
        "Heir:first"}},
      {"destroying a component removes only it, at the end of the frame",
       [](World& w) {
         Probe* x = w.probe("X");
         x->object().addComponent<Marker>();
         x->on["frame"] = [&w](Probe& p) {
           // Only the component is marked, and it is still attached when queried straight
           // afterwards. After the frame the object must remain with the marker alone.
           w.engine.destroy(&p);
           p.record(p.object().getComponent<Probe>() ? "still attached" : "detached");
         };
         w.frames(1);
         Object* o = w.engine.find("X");
         w.mark("X",
                o && !o->getComponent<Probe>() && o->getComponent<Marker>() && o->components().size() == 1
                    ? "object keeps the rest"
                    : "wrong components");
       },
       {"X:create", "X:enable", "X:first", "X:still attached", "X:disable", "X:destroy",
        "X:@object keeps the rest"}},
      {"a disable hook that adds a component while its object goes",
       [](World& w) {
         Probe* x = w.probe("X");
         // The component is added while its object is already being freed. It has to go with the
         // object, which the object count of zero confirms as far as the object itself is
         // concerned.
         x->on["disable"] = [](Probe& p) { p.object().addComponent<Marker>(); };
         w.engine.destroyImmediate(&x->object());
         w.mark("X", w.engine.objectCount() == 0 ? "freed" : "left over");
       },
       {"X:create", "X:enable", "X:disable", "X:destroy", "X:@freed"}},
      {"a component that never ran its creation hook gets no destroy hook",
       [](World& w) {
         // Components on an inactive object have their creation hook held back. With no "create"
         // there must be no "disable" or "destroy" either, so the log stays empty.
         Object* x = w.make("X", nullptr, false);
         x->addComponent<Probe>();
         w.engine.destroy(x);
         w.frames(1);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    c.script(w);
    Lines got;
    for (const auto& l : w.log.lines) {
      // The test is on the end of the line, so "X:frame" is dropped while "X:after-every-frame
      // ran" is kept.
      if (!l.ends_with(":frame") && !l.ends_with(":after") && !l.ends_with(":physics")) got.push_back(l);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(w.engine.log().entries().size(), 0u) << w.logged();
  }
}

}  // namespace
}  // namespace bl::test
