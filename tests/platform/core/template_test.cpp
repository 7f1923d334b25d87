// Objects made from templates by resource path, and clones of live objects.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "data_test_types.h"

namespace bl::test {
namespace {

// Registers the component types and the folder that holds the templates. The fixture loads no
// scene, so the tests look only at objects they make themselves.
class Templates : public CoreTest {
 protected:
  Templates() {
    addDataTypes(engine);
    engine.addAssetFolder(fixtureAssets().string());
  }
};

TEST_F(Templates, InstantiateByResourcePath) {
  Object* parent = make("Stage");
  // The parent is moved away from the origin so that the position checked below shows the instance
  // was placed relative to it.
  parent->transform().setPosition({5, 0, 0});
  Object* music = engine.instantiate("Prefabs/Music", &parent->transform());
  ASSERT_NE(music, nullptr) << logged();
  EXPECT_EQ(music->name(), "Music(Clone)");
  EXPECT_EQ(music->parent(), parent);
  EXPECT_TRUE(approximately(music->transform().position(), Vec3{5, 0, 0}));
  EXPECT_EQ(music->getComponent<Marker>()->id, 3);
  EXPECT_EQ(log.of("Music(Clone)"), (Lines{"create", "enable"}));
  frames(1);
  // Create and enable already ran inside instantiate; the other three belong to the first frame
  // after it.
  EXPECT_EQ(without(log.of("Music(Clone)"), "physics"),
            (Lines{"create", "enable", "first", "frame", "after"}));
  EXPECT_EQ(engine.find("Stage/Music(Clone)"), music);
  EXPECT_EQ(engine.log().entries().size(), 0u) << logged();
}

// References within a template must be bound anew for each instance. If they were shared, the
// second bus would point at the first one's Door and Wheel, and the loop would fail on its second
// round.
TEST_F(Templates, EachInstanceIsItsOwnTreeWithItsOwnReferences) {
  Object* first = engine.instantiate("Prefabs/Bus");
  Object* second = engine.instantiate("Prefabs/Bus");
  ASSERT_NE(first, nullptr) << logged();
  ASSERT_NE(second, nullptr) << logged();
  // Instances are called "Bus(Clone)", so finding a plain "Bus" would mean that the template
  // itself had ended up in the world.
  EXPECT_EQ(engine.find("Bus"), nullptr);
  EXPECT_EQ(engine.findAllWithTag("Car"), (std::vector<Object*>{first, second}));
  for (Object* bus : {first, second}) {
    auto* g = bus->getComponent<Gauge>();
    Object* wheel = &bus->transform().find("Wheel")->object();
    Object* door = &bus->transform().find("Door")->object();
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(g->target.get(), door);
    ASSERT_EQ(g->stops.size(), 2u);
    EXPECT_EQ(g->stops[0].get(), wheel);
    EXPECT_EQ(g->stops[1].get(), bus);
    EXPECT_EQ(wheel->getComponent<Gauge>()->partner.get(), g);
    EXPECT_TRUE(approximately(bus->transform().position(), Vec3{0, 1, 0}));
  }
}

// The inactive state written in the template carries over to the instance, so its hooks wait for
// setActive.
TEST_F(Templates, AnInactiveTemplateRootStaysInactive) {
  Object* parked = engine.instantiate("Prefabs/Parked");
  ASSERT_NE(parked, nullptr) << logged();
  EXPECT_FALSE(parked->activeSelf());
  frames(2);
  EXPECT_EQ(log.of("Parked(Clone)"), Lines{});
  parked->setActive(true);
  EXPECT_EQ(log.of("Parked(Clone)"), (Lines{"create", "enable"}));
}

TEST_F(Templates, AnUnknownTemplateIsReported) {
  size_t objects = engine.objectCount();
  EXPECT_EQ(engine.instantiate("Prefabs/Nope"), nullptr);
  EXPECT_NE(loggedWith({"'Prefabs/Nope'"}), "") << logged();
  EXPECT_EQ(engine.objectCount(), objects);
}

// The unknown field sits in the child, so the root's description has been passed by the time it is
// found. Still nothing may be left behind. The place reads as the first child, its first
// component, the field "sped".
TEST_F(Templates, ABrokenTemplateFileIsReportedWithItsFileAndPlace) {
  ScratchFolder folder;
  folder.write(
      "templates/Prefabs/Cracked.json",
      R"({"name": "Cracked", "children": [{"name": "C", "components": [{"type": "Gauge", "sped": 1}]}]})");
  engine.templates().addFolder(folder.path() / "templates");
  size_t objects = engine.objectCount();
  EXPECT_EQ(engine.instantiate("Prefabs/Cracked"), nullptr);
  std::string file = (folder.path() / "templates/Prefabs/Cracked.json").generic_string();
  EXPECT_NE(loggedWith({file, "/children/0/components/0/sped", "unknown field 'sped'"}), "") << logged();
  EXPECT_EQ(engine.objectCount(), objects);
}

TEST_F(Templates, ATemplateBuiltInCode) {
  engine.templates().addTemplate("Code/Cone", [](Engine& e, LoadContext&) {
    // The root is created inactive, so no hook runs while the tree is still being put together.
    // The instance comes out active all the same, and its create line already carries the name
    // "Cone(Clone)", so the hooks run after the renaming.
    Object* cone = e.createObject("Cone", nullptr, false);
    cone->addComponent<Probe>();
    e.createObject("Tip", &cone->transform())->addComponent<Marker>()->id = 4;
    // The returned object tells the engine which of the objects made here is the root.
    return cone;
  });
  Object* cone = engine.instantiate("Code/Cone");
  ASSERT_NE(cone, nullptr) << logged();
  EXPECT_EQ(cone->name(), "Cone(Clone)");
  EXPECT_TRUE(cone->activeInHierarchy());
  EXPECT_EQ(cone->getComponentInChildren<Marker>()->id, 4);
  EXPECT_EQ(log.of("Cone(Clone)"), (Lines{"create", "enable"}));
}

// Clone fixture:
//   Rig        Gauge: target -> Rig/Arm, partner -> Arm's Gauge, stops -> [Arm, Outside]
//     Arm      Gauge: target -> Outside, partner -> Rig's Gauge; a disabled Probe
//       Hand   inactive, Marker 8
//   Outside
TEST_F(Templates, ACloneRemapsReferencesInsideAndKeepsThoseOutside) {
  Object* rig = make("Rig");
  rig->transform().setPose({1, 2, 3}, fromEuler(0, 30, 0));
  rig->transform().setLocalScale({2, 2, 2});
  Object* arm = make("Arm", rig);
  arm->transform().setLocalPosition({0, 1, 0});
  Object* hand = make("Hand", arm, false);
  hand->addComponent<Marker>()->id = 8;
  Object* outside = make("Outside");
  // Both gauges are added before any field is set, because each of them refers to the other.
  auto* rigGauge = rig->addComponent<Gauge>();
  auto* armGauge = arm->addComponent<Gauge>();
  arm->addComponent<Probe>()->setEnabled(false);
  rigGauge->speed = 4;
  rigGauge->label = "rig";
  rigGauge->target = arm;
  rigGauge->partner = armGauge;
  // One entry lies inside the cloned tree and one outside, so the choice to remap has to be made
  // for each element of the list.
  rigGauge->stops = {arm, outside};
  armGauge->target = outside;
  armGauge->partner = rigGauge;
  // Adding the Probe to Arm has already left lines; clearing them leaves only what the clone
  // causes.
  log.take();

  Object* copy = engine.clone(*rig);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Rig(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_TRUE(approximately(copy->transform().position(), Vec3{1, 2, 3}));
  EXPECT_TRUE(approximately(copy->transform().rotation(), fromEuler(0, 30, 0)));
  EXPECT_TRUE(approximately(copy->transform().localScale(), Vec3{2, 2, 2}));
  Object* copyArm = &copy->transform().find("Arm")->object();
  Object* copyHand = &copy->transform().find("Arm/Hand")->object();
  EXPECT_NE(copyArm, arm);
  EXPECT_FALSE(copyHand->activeSelf());
  EXPECT_EQ(copyHand->getComponent<Marker>()->id, 8);
  // The local offset of 1 is doubled by the root's scale and the turn about y leaves it alone, so
  // both arms are at (1, 2 + 2, 3) = (1, 4, 3).
  EXPECT_TRUE(approximately(copyArm->transform().position(), arm->transform().position()));

  auto* g = copy->getComponent<Gauge>();
  auto* ag = copyArm->getComponent<Gauge>();
  EXPECT_FLOAT_EQ(g->speed, 4);
  EXPECT_EQ(g->label, "rig");
  EXPECT_EQ(g->target.get(), copyArm);
  EXPECT_EQ(g->partner.get(), ag);
  ASSERT_EQ(g->stops.size(), 2u);
  EXPECT_EQ(g->stops[0].get(), copyArm);
  EXPECT_EQ(g->stops[1].get(), outside);
  EXPECT_EQ(ag->target.get(), outside);
  EXPECT_EQ(ag->partner.get(), g);
  // The original is untouched.
  EXPECT_EQ(rigGauge->target.get(), arm);
  // Remapping must write to the copy alone. A change to the source would lead its gauges into the
  // cloned tree.
  EXPECT_EQ(armGauge->partner.get(), rigGauge);
  EXPECT_FALSE(copyArm->getComponent<Probe>()->enabled());
  // The line says "Arm" because only the root of a clone gets "(Clone)" added to its name.
  EXPECT_EQ(log.lines, Lines{"Arm:create"});  // the disabled copy is created, not enabled
}

// The local position (0, 3, 0) is kept and read under the new parent, which gives (10, 3, 0);
// keeping the world position would have given (0, 3, 0).
TEST_F(Templates, ACloneUnderAParentKeepsTheLocalPoseAndTheActiveState) {
  Object* original = make("Lamp", nullptr, false);
  original->transform().setLocalPosition({0, 3, 0});
  original->addComponent<Probe>();
  Object* holder = make("Holder");
  holder->transform().setPosition({10, 0, 0});
  Object* copy = engine.clone(*original, &holder->transform());
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_TRUE(approximately(copy->transform().position(), Vec3{10, 3, 0}));
  // Neither the original nor the copy was ever active, so not even a create line is there.
  EXPECT_EQ(log.lines, Lines{});
  copy->setActive(true);
  EXPECT_EQ(log.of("Lamp(Clone)"), (Lines{"create", "enable"}));
}

// A clone treats an instance like any other live tree: the references that were bound to the first
// bus are bound again to the copy. Each copy adds its own "(Clone)", so the name now has two.
TEST_F(Templates, AnInstanceFromATemplateCanBeCloned) {
  Object* bus = engine.instantiate("Prefabs/Bus");
  ASSERT_NE(bus, nullptr) << logged();
  Object* copy = engine.clone(*bus);
  EXPECT_EQ(copy->name(), "Bus(Clone)(Clone)");
  EXPECT_EQ(copy->getComponent<Gauge>()->stops[1].get(), copy);
  EXPECT_EQ(copy->getComponent<Gauge>()->target.get(), &copy->transform().find("Door")->object());
}

}  // namespace
}  // namespace bl::test
