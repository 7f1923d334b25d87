// The collision matrix read from the layer settings template, and rules that
// cannot be read.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "traffic/setup/physics_layer_settings.h"
#include "traffic_fixture.h"

namespace busline::test {
namespace {

// Activates layer settings, once from the prefab and then from components filled in by hand, and
// reads the outcome back from the physics world's collision matrix. The first test checks the
// pairs the prefab's rules must leave on or off. The second checks that a bad rule is logged and
// leaves the matrix alone.
TEST(PhysicsLayers, TheTemplateKeepsTrafficTriggersApart) {
  TrafficFixture f;
  ASSERT_NE(f.engine.instantiate("Prefabs/Traffic/PhysicsLayers"), nullptr);
  auto* physics = f.engine.system<bl::PhysicsWorld>();
  struct Pair {
    int a, b;
    bool meet;
  };
  // Layer 8 meets the node detector layer but not layer 0, so neither an all-on nor an all-off
  // matrix can pass.
  const Pair pairs[] = {
      {kTrafficSensorLayer, 0, true},
      {kTrafficSensorLayer, kTrafficSensorLayer, false},
      {kTrafficSensorLayer, kBusTriggerLayer, false},
      {kBusTriggerLayer, 0, true},
      {8, kNodeDetectorLayer, true},
      {8, 0, false},
      {kNodeDetectorLayer, 0, false},
      {0, 0, true},
  };
  for (const Pair& p : pairs) EXPECT_EQ(physics->layersCollide(p.a, p.b), p.meet) << p.a << " and " << p.b;
  EXPECT_EQ(f.errors(), 0);
}

TEST(PhysicsLayers, UnreadableRulesAreNamedAndSkipped) {
  struct Case {
    const char* rule;
    const char* says;
  };
  const Case cases[] = {
      {"Sensor only", "is not"},
      {"Sensor sometimes Default", "is not"},
      {"Moon never Default", "unknown layer 'Moon'"},
      {"Sensor never Default,Moon", "unknown layer 'Moon'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TrafficFixture f;
    // Created inactive, so that layers and rules are in place before activation reads them.
    bl::Object* o = f.engine.createObject("Layers", nullptr, false);
    auto* settings = o->addComponent<PhysicsLayerSettings>();
    settings->layers = {"Default", "Sensor"};
    settings->rules = {c.rule};
    o->setActive(true);
    EXPECT_TRUE(f.loggedError(c.says));
    EXPECT_TRUE(f.loggedError(c.rule));
    // "Sensor never Default,Moon" names one known layer, yet Default and Sensor must still
    // collide: one bad name drops the whole rule.
    EXPECT_TRUE(f.engine.system<bl::PhysicsWorld>()->layersCollide(0, 1)) << "the matrix is left as it was";
  }
}

}  // namespace
}  // namespace busline::test
