// The whole level scene, every level in turn: nothing of the game's own that
// the bus can touch or drive into fails a level, apart from the river, the
// farm's animals and the people a level puts in the bus's way (civilians,
// prisoners, soldiers).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "level/level_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/wheel_collider.h"
#include "state/levels_data.h"
#include "vehicle/crash/car_collision_detection_script.h"
#include "vehicle/crash/crash_rules.h"

namespace busline {
namespace {

bool partOfABus(const bl::Object& o) {
  const bl::Object& root = const_cast<bl::Object&>(o).transform().root().object();
  return root.name() == "Buses" || root.getComponent<CarCollisionDetectionScript>() != nullptr;
}

// Every collider that would end the level, by path, with what it is. A collider
// on a layer that never meets the bus's body cannot be touched at all.
std::map<std::string, std::string> failingContacts(bl::Engine& engine) {
  std::map<std::string, std::string> out;
  const bl::PhysicsWorld* world = engine.system<bl::PhysicsWorld>();
  const bl::Object* bus = engine.findWithTag("Car");
  const int busLayer = bus ? bus->layer() : 0;
  for (bl::Collider* c : engine.findObjectsOfType<bl::Collider>(true)) {
    const bl::Object& o = c->object();
    if (partOfABus(o) || dynamic_cast<bl::WheelCollider*>(c)) continue;
    if (world && !world->layersCollide(o.layer(), busLayer)) continue;
    if (c->isTrigger()) {
      if (triggerEffectOf(*c) == TriggerEffect::Fail) out[o.path()] = "trigger";
    } else if (!isHarmlessObject(o) && !o.compareTag(kAnimalTag)) {  // running animals over is meant to fail
      out[o.path()] = "solid, tag " + o.tag();
    }
  }
  return out;
}

TEST(CrashRulesInTheCity, NoVolumeOrSurfaceOfAnyLevelFailsExceptTheRiver) {
  test::LevelFixture f;
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("Level"));
  f.run(0.1);
  bl::Object* levels = f.engine.find("Levels");
  ASSERT_NE(levels, nullptr);
  for (int n = 1; n <= LevelsData::kLevelCount; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    for (bl::Transform* child : levels->transform().children()) {
      child->object().setActive(child->object().name() == "Level" + std::to_string(n));
    }
    f.run(0.05);
    const auto failing = failingContacts(f.engine);
    EXPECT_FALSE(failing.empty()) << "the river's volume is seen";
    for (const auto& [path, what] : failing) {
      const bool river = path.find("Water") != std::string::npos;
      const std::string name = path.substr(path.rfind('/') + 1);
      const bool person = name.find("Civilian") != std::string::npos ||
                          name.find("Prisoner") != std::string::npos ||
                          name.find("Soldier") != std::string::npos;
      EXPECT_TRUE(river || person) << path << " (" << what << ") would fail the level";
    }
  }
}

}  // namespace
}  // namespace busline
