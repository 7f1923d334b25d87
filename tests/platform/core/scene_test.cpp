// Scenes: loading by name at the start of the next frame, persistent objects,
// after-load callbacks, and what a scene file builds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "data_test_types.h"

namespace bl::test {
namespace {

// Returns the lines in their order without those that end in ":physics", so exact comparisons of a
// frame's hooks do not depend on the physics hooks in it.
Lines withoutPhysics(const Lines& lines) {
  Lines out;
  for (const auto& l : lines) {
    if (!l.ends_with(":physics")) out.push_back(l);
  }
  return out;
}

// Start is built with an active root, Old, and an inactive one, Off; Next has New with a child.
// Start is loaded and one frame has run before each test, so the first frame a test runs is frame
// 2, and the log holds only what the test itself causes.
class Scenes : public CoreTest {
 protected:
  Scenes() {
    addDataTypes(engine);
    engine.addAssetFolder(fixtureAssets().string());
    engine.scenes().addScene("Start", [](Engine& e, LoadContext&) {
      e.createObject("Old")->addComponent<Probe>();
      e.createObject("Off", nullptr, false)->addComponent<Probe>();
    });
    engine.scenes().addScene("Next", [](Engine& e, LoadContext&) {
      Object* root = e.createObject("New");
      root->addComponent<Probe>();
      e.createObject("NewChild", &root->transform())->addComponent<Probe>();
    });
    EXPECT_TRUE(engine.scenes().loadSceneNow("Start")) << logged();
    frames(1);
    log.take();
  }
};

TEST_F(Scenes, ALoadTakesEffectAtTheStartOfTheNextFrame) {
  // The asking component has to outlive the load. It is kept so that its own hooks show up on both
  // sides of the switch.
  Probe* keeper = probe("Keeper");
  engine.keepAcrossLoads(&keeper->object());
  keeper->on["frame"] = [](Probe& p) {
    // The fixture used up frame 1, so 2 is the frame run just below. The request is thus made in
    // the middle of a frame, and Old must live on to the end of it.
    if (p.engine().time().frameCount() == 2) p.engine().scenes().loadScene("Next");
  };
  frames(1);  // asked for during this frame
  EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
  EXPECT_NE(engine.find("Old"), nullptr);
  EXPECT_TRUE(engine.scenes().hasPendingLoad());
  log.take();
  frames(1);
  // The old scene ends completely before the new one is created, and all of this precedes the
  // frame's hooks. Each kind of hook then runs over all components before the next kind starts,
  // with Keeper ahead of New because it is older. Off leaves no lines, not even a destroy, because
  // it was never active.
  EXPECT_EQ(withoutPhysics(log.take()),
            (Lines{"Old:disable", "Old:destroy", "New:create", "New:enable", "NewChild:create",
                   "NewChild:enable", "New:first", "NewChild:first", "Keeper:frame", "New:frame",
                   "NewChild:frame", "Keeper:after", "New:after", "NewChild:after"}));
  EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
  EXPECT_EQ(engine.find("Old"), nullptr);
  EXPECT_EQ(engine.find("Keeper"), &keeper->object());
  EXPECT_FALSE(engine.scenes().hasPendingLoad());
}

// The name is checked when the request is made, so the call returns false and leaves nothing
// pending. The two frames would bring out a load that was queued all the same.
TEST_F(Scenes, AnUnknownNameIsReportedAndNothingIsUnloaded) {
  EXPECT_FALSE(engine.scenes().loadScene("Atlantis"));
  EXPECT_NE(loggedWith({"'Atlantis'", "no scene of that name"}), "") << logged();
  EXPECT_FALSE(engine.scenes().hasPendingLoad());
  frames(2);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
  EXPECT_NE(engine.find("Old"), nullptr);
  EXPECT_EQ(log.count("Old:destroy"), 0);
  EXPECT_FALSE(engine.scenes().loadSceneNow("Atlantis"));
  EXPECT_NE(engine.find("Old"), nullptr);
}

// A refused request must leave the pending one alone: Next was accepted first and still loads in
// the next frame.
TEST_F(Scenes, AnUnknownNameDoesNotCancelAnEarlierRequest) {
  EXPECT_TRUE(engine.scenes().loadScene("Next"));
  EXPECT_FALSE(engine.scenes().loadScene("Atlantis"));
  frames(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  Object* keeper = make("Keeper");
  probe("KeeperChild", keeper);
  // The reference tests false once its object is gone, so checking it after each load shows that
  // Keeper is still the same object and not a new one of that name.
  Ref<Object> ref = keeper;
  engine.keepAcrossLoads(keeper);
  EXPECT_TRUE(keeper->persistent());
  for (const char* scene : {"Next", "Start", "Yard"}) {
    SCOPED_TRACE(scene);
    engine.scenes().loadScene(scene);
    frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), scene);
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine.find("Keeper/KeeperChild"), &keeper->transform().child(0)->object());
  }
  // With the hooks that repeat filtered out, one create, one enable and one first over three loads
  // prove that the child was never made again or switched off and on. A disable or destroy would
  // show up here too.
  EXPECT_EQ(without(without(without(log.of("KeeperChild"), "frame"), "after"), "physics"),
            (Lines{"create", "enable", "first"}));
  // A child made under a persistent object is persistent too.
  EXPECT_TRUE(make("Late", keeper)->persistent());
}

// Persistence follows the tree an object is moved into. Moving Box under Keeper marks Box and its
// child Item; making Item a root leaves its mark as it was; moving Box under an object of the
// scene takes the mark away.
TEST_F(Scenes, ATreeMovedUnderAPersistentObjectBecomesPersistent) {
  Object* keeper = make("Keeper");
  engine.keepAcrossLoads(keeper);
  Object* box = make("Box");
  Object* item = make("Item", box);
  box->transform().setParent(&keeper->transform());
  EXPECT_TRUE(box->persistent());
  EXPECT_TRUE(item->persistent());
  item->transform().setParent(nullptr);  // a new root stays where it was
  engine.scenes().loadScene("Next");
  frames(1);
  EXPECT_EQ(engine.find("Item"), item);
  EXPECT_EQ(engine.find("Keeper/Box"), box);
  // And back into the scene: it ends with the scene.
  Object* scenery = make("Scenery");
  box->transform().setParent(&scenery->transform());
  EXPECT_FALSE(box->persistent());
  // Scenery is not kept, so this load frees it and Box along with it, although Box had survived
  // the load before.
  engine.scenes().loadScene("Start");
  frames(1);
  EXPECT_EQ(engine.find("Box"), nullptr);
}

// An object cannot outlive its parent, so keeping Leaf means keeping Tree. The log tells the
// caller that more was kept than was asked for.
TEST_F(Scenes, KeepingAChildKeepsItsWholeTree) {
  Object* root = make("Tree");
  Object* leaf = make("Leaf", root);
  engine.keepAcrossLoads(leaf);
  EXPECT_NE(loggedWith({"'Tree/Leaf'", "with its root 'Tree'"}), "") << logged();
  engine.scenes().loadScene("Next");
  frames(1);
  EXPECT_EQ(engine.find("Tree/Leaf"), leaf);
}

TEST_F(Scenes, AfterLoadCallbacksRunAfterCreationAndBeforeTheFirstFrame) {
  Probe* owner = probe("Listener");
  // The listener is tied to its owner, so the owner has to survive the load for its callback to be
  // run at all.
  engine.keepAcrossLoads(&owner->object());
  engine.scenes().onSceneLoaded(owner, [this](const std::string& name) { log.add("loaded:" + name); });
  // With no owner the callback is tied to no object and still runs for the second load below,
  // after Listener is destroyed.
  engine.scenes().onSceneLoaded(nullptr, [this](const std::string& name) { log.add("engine-wide:" + name); });
  log.take();
  engine.scenes().loadScene("Next");
  frames(1);
  Lines got;
  for (const auto& l : log.lines) {
    if (l.starts_with("New:") || l.starts_with("loaded") || l.starts_with("engine-wide")) got.push_back(l);
  }
  EXPECT_EQ(withoutPhysics(without(without(got, "New:frame"), "New:after")),
            (Lines{"New:create", "New:enable", "loaded:Next", "engine-wide:Next", "New:first"}));

  // A listener ends with its owner.
  engine.destroy(&owner->object());
  // A destroyed object is freed at the end of a frame, so one frame is run before the log is
  // cleared and the next load asked for.
  frames(1);
  log.take();
  engine.scenes().loadScene("Start");
  frames(1);
  EXPECT_EQ(log.count("loaded:Start"), 0);
  EXPECT_EQ(log.count("engine-wide:Start"), 1);
}

// The error is found while Start still runs, so nothing is unloaded and the object count stays the
// same. The place in the message counts from zero: "/objects/3/components/0/speed" is the field
// speed in the first component of the fourth object.
TEST_F(Scenes, ABrokenSceneFileIsReportedAndTheCurrentSceneStays) {
  size_t objects = engine.objectCount();
  EXPECT_TRUE(engine.scenes().loadScene("Broken"));  // the file is read when the load happens
  frames(2);
  std::string file = (fixtureAssets() / "scenes/Broken.json").generic_string();
  EXPECT_NE(loggedWith({file, "/objects/3/components/0/speed", "expected a number"}), "") << logged();
  EXPECT_NE(loggedWith({"scene 'Broken' was not loaded"}), "") << logged();
  EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
  EXPECT_NE(engine.find("Old"), nullptr);
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_EQ(log.of("Fine"), Lines{});
  EXPECT_EQ(log.count("Old:destroy"), 0);
}

// Three objects with probes exist when the builder reports its error. All of them must go again,
// and the empty log shows that none of their hooks ran, so hooks have to wait until the builder
// has ended without an error. Old is not destroyed either: Start is still there while this builder
// runs.
TEST_F(Scenes, ASceneBuilderThatReportsAnErrorLoadsNothing) {
  engine.scenes().addScene("Failing", [](Engine& e, LoadContext& ctx) {
    for (const char* name : {"One", "Two", "Three"}) e.createObject(name)->addComponent<Probe>();
    ctx.error("/level", "no level 14");
  });
  size_t objects = engine.objectCount();
  EXPECT_FALSE(engine.scenes().loadSceneNow("Failing"));
  // A scene built in code has no file, so the message names the scene in its place.
  EXPECT_NE(loggedWith({"scene Failing", "/level", "no level 14"}), "") << logged();
  EXPECT_EQ(engine.objectCount(), objects);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Start");
  EXPECT_EQ(log.lines, Lines{});
}

// The load happens while the engine is walking the components for their frame hooks, in the order
// Old, Loader, Keeper. Freeing Old during Loader's turn moves Keeper from third place to second,
// so a walk that simply went on to the third place would skip it. Both of Keeper's hooks must
// still run exactly once.
TEST_F(Scenes, LoadingAtOnceFromAHookRunsEveryOtherHookOnce) {
  Probe* loader = probe("Loader");
  engine.keepAcrossLoads(&loader->object());
  frames(1);
  Probe* keeper = probe("Keeper");  // after the scene's components in the frame's walk
  engine.keepAcrossLoads(&keeper->object());
  frames(1);
  loader->on["frame"] = [](Probe& p) {
    p.engine().scenes().loadSceneNow("Next");
    // Without this the hook would load Next again in the second frame and spoil the counts.
    p.on.erase("frame");
  };
  log.take();
  frames(1);
  EXPECT_EQ(log.count("Keeper:frame"), 1);
  EXPECT_EQ(log.count("Keeper:after"), 1);
  EXPECT_EQ(log.count("Old:destroy"), 1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
  frames(1);
  // The log was not cleared since the load, so one line over both frames means that New's frame
  // hook did not run in the frame that loaded it, but first ran in the one after.
  EXPECT_EQ(log.count("New:frame"), 1);
}

TEST_F(Scenes, AStartsInactiveRootGetsNoHooksUntilActivated) {
  EXPECT_EQ(log.of("Off"), Lines{});
  ASSERT_EQ(engine.sceneRoots().size(), 2u);
  // Roots are listed in the order they were created: Old is 0 and Off is 1.
  Object* off = engine.sceneRoots()[1];
  ASSERT_EQ(off->name(), "Off");
  EXPECT_FALSE(off->activeSelf());
  off->setActive(true);
  // The create line appears only now, so creation itself is put off until the object is first
  // active.
  EXPECT_EQ(log.of("Off"), (Lines{"create", "enable"}));
}

TEST_F(Scenes, ASceneFileBuildsItsObjectsFieldsAndReferences) {
  ASSERT_TRUE(engine.scenes().loadSceneNow("Depot")) << logged();
  EXPECT_EQ(engine.log().entries().size(), 0u) << logged();
  std::vector<std::string> roots;
  for (Object* r : engine.sceneRoots()) roots.push_back(r->name());
  // Roots keep a fixed order, and the list includes roots that are not active.
  EXPECT_EQ(roots, (std::vector<std::string>{"Depot", "Yard", "City Bus", "Sign"}));
  Object* depot = engine.find("Depot");
  ASSERT_NE(depot, nullptr);
  EXPECT_EQ(depot->tag(), "Finish");
  EXPECT_TRUE(approximately(depot->transform().position(), Vec3{10, 0, 5}));
  EXPECT_TRUE(approximately(depot->transform().localScale(), Vec3{2, 2, 2}));
  // The child at local x 1 sits 2 m along the parent's rotated right axis (+y 90 turns right into back).
  EXPECT_TRUE(approximately(engine.find("Depot/Bay")->transform().position(), Vec3{10, 0, 3}, 1e-4f))
      << engine.find("Depot/Bay")->transform().position();

  auto* g = depot->getComponent<Gauge>();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->count, 4);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->label, "depot");
  EXPECT_EQ(g->offset, (Vec3{1, 2, 3}));
  EXPECT_TRUE(approximately(g->turn, fromEuler(0, 45, 0)));
  EXPECT_FLOAT_EQ(g->tint.r, 1);
  // A green of 128 out of 255 is about 0.50196, and the narrow tolerance tells it from a plain
  // 0.5.
  EXPECT_NEAR(g->tint.g, 128 / 255.0f, 1e-6);
  // Gate is inactive, so it is looked up through its parent's transform and not with engine.find.
  Object* gate = &engine.find("Yard")->transform().find("Gate")->object();
  EXPECT_EQ(g->target.get(), gate);
  EXPECT_FALSE(gate->activeSelf());
  Object* bus = engine.find("City Bus");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(g->partner.get(), bus->getComponent<Gauge>());
  ASSERT_EQ(g->stops.size(), 3u);
  EXPECT_EQ(g->stops[0].get(), engine.find("Depot/Bay"));
  EXPECT_EQ(g->stops[1].get(), engine.find("Yard"));
  // An entry without an object keeps its place as null, so the list still has three stops and the
  // positions of the others hold.
  EXPECT_EQ(g->stops[2].get(), nullptr);
  ASSERT_NE(g->decal, nullptr);
  EXPECT_EQ(g->decal->assetName, "arrow");
  EXPECT_FALSE(depot->getComponent<Probe>()->enabled());

  // Sign is among the roots above, yet the search by name returns null and no hook has run, as is
  // the case for an inactive object.
  EXPECT_EQ(engine.find("Sign"), nullptr);
  EXPECT_EQ(log.of("Sign"), Lines{});
  EXPECT_EQ(log.of("Depot"), Lines{"create"});  // its Probe is disabled
  EXPECT_EQ(log.of("Bay"), (Lines{"create", "enable"}));
}

// The scene's values are laid over the components the template already has. References the
// template holds must then lead to this instance's own Wheel and Door, and to the bus itself.
TEST_F(Scenes, ATemplateInstanceInASceneTakesItsOverrides) {
  ASSERT_TRUE(engine.scenes().loadSceneNow("Depot")) << logged();
  Object* bus = engine.find("City Bus");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->tag(), "Car");
  EXPECT_TRUE(approximately(bus->transform().position(), Vec3{0, 0, 30}));
  auto* g = bus->getComponent<Gauge>();
  ASSERT_EQ(bus->getComponents<Gauge>().size(), 1u);  // merged into the template's Gauge, not added
  EXPECT_EQ(g->count, 9);
  EXPECT_FLOAT_EQ(g->speed, 12);
  EXPECT_EQ(g->label, "bus");
  Object* wheel = &bus->transform().find("Wheel")->object();
  Object* door = &bus->transform().find("Door")->object();
  EXPECT_TRUE(door->activeInHierarchy());
  EXPECT_EQ(wheel->getComponent<Gauge>()->count, 2);
  // Wheel's partner is the Gauge on the bus with the overrides applied, so a merge that replaced
  // the component with a new one would break this reference.
  EXPECT_EQ(wheel->getComponent<Gauge>()->partner.get(), g);
  EXPECT_EQ(wheel->getComponent<Gauge>()->target.get(), door);
  EXPECT_EQ(g->target.get(), door);
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0].get(), wheel);
  EXPECT_EQ(g->stops[1].get(), bus);
  EXPECT_EQ(log.of("City Bus"), (Lines{"create", "enable"}));
}

}  // namespace
}  // namespace bl::test
