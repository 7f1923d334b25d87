// Finding objects (active only) and children (any state), and component queries.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"

namespace bl::test {
namespace {

// Scene:                          Persistent:
//   Root                            Keeper   (tag Stop)
//     A                               Dup
//       Leaf     (tag Stop)  #1
//     B          inactive
//       Leaf     (tag Stop)  #2
//       Deep
//     Dup                    #3
//   Hidden       inactive
//     Leaf       (tag Stop)  #4
//   Dup                      #5
class Finding : public CoreTest {
 protected:
  // The order of creation is the hierarchy order that the tests expect from searches. Marker ids
  // follow the numbers in the drawing; Keeper and its child carry no marker, so they do not show
  // up in lists of ids.
  Finding() {
    root = make("Root");
    a = make("A", root);
    leafA = tagged(make("Leaf", a), 1);
    b = make("B", root);
    leafB = tagged(make("Leaf", b), 2);
    deep = make("Deep", b);
    dupInRoot = marked(make("Dup", root), 3);
    // Switches off B alone. Its children keep their own active flag and are inactive only through
    // B, so activating B is enough to bring them back.
    b->setActive(false);
    hidden = make("Hidden", nullptr, false);
    tagged(make("Leaf", hidden), 4);
    dupTop = marked(make("Dup"), 5);
    keeper = make("Keeper");
    keeper->setTag("Stop");
    keeperDup = make("Dup", keeper);
    // Keeping Keeper takes its child along, which is why both are searched after the scene.
    engine.keepAcrossLoads(keeper);
  }
  Object* tagged(Object* o, int id) {
    o->setTag("Stop");
    return marked(o, id);
  }
  // Returns the object it was given, so that creating, tagging and marking fit in one expression.
  Object* marked(Object* o, int id) {
    o->addComponent<Marker>()->id = id;
    return o;
  }

  Object *root, *a, *leafA, *b, *leafB, *deep, *dupInRoot, *hidden, *dupTop, *keeper, *keeperDup;
};

// A path without a leading slash may begin at any depth: "A/Leaf" matches below Root. Every object
// along the path must be active, so "Root/B/Deep" finds nothing although Deep itself was never
// switched off.
TEST_F(Finding, FindReturnsTheFirstActiveMatchInHierarchyOrder) {
  struct Case {
    const char* query;
    Object* expected;
  };
  const std::vector<Case> cases = {
      {"Root", root},
      {"Leaf", leafA},     // the inactive ones below B and Hidden are skipped
      {"Dup", dupInRoot},  // depth first: Root's child comes before the second root
      {"A/Leaf", leafA},
      {"Root/A/Leaf", leafA},
      {"/Root/A/Leaf", leafA},  // a leading slash anchors at a root
      {"/A/Leaf", nullptr},
      {"B", nullptr},
      {"B/Leaf", nullptr},
      {"Root/B/Deep", nullptr},
      {"Hidden", nullptr},
      {"Keeper", keeper},  // persistent objects are searched after the scene
      {"Keeper/Dup", keeperDup},
      {"Nobody", nullptr},
      {"Root/Nobody", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(engine.find(c.query), c.expected);
  }
}

// The steps build on each other. With B on and A off, "Leaf" moves from #1 to #2; with Root off as
// well, everything below it drops out and "Dup" becomes the top-level #5.
TEST_F(Finding, FindFollowsActivationChanges) {
  b->setActive(true);
  EXPECT_EQ(engine.find("B/Leaf"), leafB);
  a->setActive(false);
  EXPECT_EQ(engine.find("Leaf"), leafB);
  root->setActive(false);
  EXPECT_EQ(engine.find("Dup"), dupTop);
  EXPECT_EQ(engine.find("Root"), nullptr);
}

TEST_F(Finding, FindWithTagReturnsActiveObjectsOnly) {
  EXPECT_EQ(engine.findWithTag("Stop"), leafA);
  // Four objects carry the tag, but the leaves below B and Hidden are inactive. The scene's match
  // comes ahead of the persistent one.
  EXPECT_EQ(engine.findAllWithTag("Stop"), (std::vector<Object*>{leafA, keeper}));
  EXPECT_EQ(engine.findWithTag("Nothing"), nullptr);
  EXPECT_EQ(engine.findAllWithTag("Untagged").size(), 5u);  // Root, A and the three Dups
  a->setActive(false);
  EXPECT_EQ(engine.findWithTag("Stop"), keeper);
  // Comparing a tag asks the object directly, so it works even though the leaf is now inactive
  // through A.
  EXPECT_TRUE(leafA->compareTag("Stop"));
}

TEST_F(Finding, ChildLookupOnATransformFindsInactiveObjects) {
  struct Case {
    const char* path;
    Object* from;
    Object* expected;
  };
  // The ".." step goes up to the parent, so "A/../B/Deep" leads from A back to Root and then down
  // through B. The start may be inactive too, as Hidden is.
  const std::vector<Case> cases = {
      {"A", root, a},
      {"B", root, b},
      {"B/Leaf", root, leafB},
      {"B/Deep", root, deep},
      {"Leaf", hidden, &hidden->transform().child(0)->object()},
      {"A/../B/Deep", root, deep},
      {"Leaf", root, nullptr},  // only direct children, or a path from them
      {"B/Nobody", root, nullptr},
      {"Nobody", root, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Transform* t = c.from->transform().find(c.path);
    EXPECT_EQ(t ? &t->object() : nullptr, c.expected);
  }
  EXPECT_EQ(root->transform().childCount(), 3);
  EXPECT_EQ(&root->transform().child(1)->object(), b);
  // An index past either end gives null. Root has three children, so 3 is the first index out of
  // range.
  EXPECT_EQ(root->transform().child(3), nullptr);
  EXPECT_EQ(root->transform().child(-1), nullptr);
  EXPECT_EQ(b->transform().siblingIndex(), 1);
  EXPECT_EQ(&deep->transform().root().object(), root);
}

// Keeps the order of the markers, so comparing the ids checks the order of a query as well as its
// content. The pointers must not be null.
std::vector<int> ids(const std::vector<Marker*>& markers) {
  std::vector<int> out;
  for (Marker* m : markers) out.push_back(m->id);
  return out;
}

TEST_F(Finding, ComponentQueries) {
  EXPECT_EQ(leafA->getComponent<Marker>()->id, 1);
  EXPECT_EQ(root->getComponent<Marker>(), nullptr);
  EXPECT_EQ(root->getComponent<Probe>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Marker>()->id, 1);
  // Searches below an object skip inactive ones unless `true` is passed, which adds #2 below B.
  EXPECT_EQ(ids(root->getComponentsInChildren<Marker>()), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(root->getComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3}));
  // B is itself inactive, so the default search from it finds nothing.
  EXPECT_EQ(b->getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(b->getComponentInChildren<Marker>(true)->id, 2);
  // The search upwards starts at the object itself and does not need it to be active.
  EXPECT_EQ(leafB->getComponentInParent<Marker>()->id, 2);
  EXPECT_EQ(deep->getComponentInParent<Marker>(), nullptr);
  Marker* second = leafA->addComponent<Marker>();
  second->id = 6;
  EXPECT_EQ(ids(leafA->getComponents<Marker>()), (std::vector<int>{1, 6}));
  // The second marker on the same leaf follows the first, giving 1, 6. With inactive objects
  // included, #2 comes before #3 because B precedes Dup, and #4 before #5 because Hidden precedes
  // the top-level Dup.
  EXPECT_EQ(ids(engine.findObjectsOfType<Marker>()), (std::vector<int>{1, 6, 3, 5}));
  EXPECT_EQ(ids(engine.findObjectsOfType<Marker>(true)), (std::vector<int>{1, 6, 2, 3, 4, 5}));
  EXPECT_EQ(engine.findObjectOfType<Marker>()->id, 1);
  EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
}

// Disabling a component differs from deactivating its object: lookups by type still return it.
TEST_F(Finding, ADisabledComponentIsStillFound) {
  Marker* m = leafA->getComponent<Marker>();
  m->setEnabled(false);
  EXPECT_EQ(leafA->getComponent<Marker>(), m);
  EXPECT_EQ(engine.findObjectOfType<Marker>(), m);
}

}  // namespace
}  // namespace bl::test
