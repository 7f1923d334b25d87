// The people and animals the hazard levels put in the bus's way, as built in
// the real Level scene: each is known to the crash detection by the name or
// tag that gives its own reason, and the walkers carry what the autopilot's
// rays see (they skip trigger volumes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hazards/police_siren_lights_script.h"
#include "hazards/road_walker_script.h"
#include "level/level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "vehicle/crash/crash_rules.h"

namespace busline {
namespace {

// The colliders on `o` itself (not its children).
std::vector<bl::Collider*> peopleHazardOwnColliders(bl::Object& o) {
  std::vector<bl::Collider*> out;
  for (bl::Collider* c : o.getComponentsInChildren<bl::Collider>(true)) {
    if (&c->object() == &o) out.push_back(c);
  }
  return out;
}

TEST(PeopleHazardContent, EachIsKnownToTheCrashRulesByItsNameOrTag) {
  test::LevelFixture f;
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("Level"));
  f.run(0.1);
  bl::Object* levels = f.engine.find("Levels");
  ASSERT_NE(levels, nullptr);
  const struct {
    int level;
    const char* group;        // under the level's object
    const char* namePart;     // of each one in the group
    TriggerEffect ownVolume;  // what the bus touching the person's own trigger does
    const char* reason;       // the reason that trigger writes; null: none
    const char* solid;        // a solid child: its name ("" none)
    bool solidHarmless;       // the solid is there for the autopilot's rays only
    bool walks;
  } cases[] = {
      {6, "Civilians", "Civilian", TriggerEffect::Fail, kReasonCivilian, "Blocker", true, true},
      {11, "Spots/pickup Coffee Shop/Passengers", "Prisoner", TriggerEffect::Fail, kReasonPrisoner, "", false,
       false},
      {11, "Spots/pickup Coffee Shop/Passengers", "Policeman", TriggerEffect::None, nullptr, "", false,
       false},
      {12, "Soldiers", "Soldier", TriggerEffect::None, nullptr, " Body", false, false},
      {4, "Animals", "Cow", TriggerEffect::None, nullptr, "Body", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("level ") + std::to_string(c.level) + " " + c.namePart);
    for (bl::Transform* child : levels->transform().children()) {
      child->object().setActive(child->object().name() == "Level" + std::to_string(c.level));
    }
    f.run(0.05);
    bl::Transform* group =
        f.engine.find("Levels")->transform().find("Level" + std::to_string(c.level) + "/" + c.group);
    ASSERT_NE(group, nullptr);
    int found = 0;
    for (bl::Transform* t : group->children()) {
      bl::Object& one = t->object();
      if (one.name().find(c.namePart) == std::string::npos) continue;
      ++found;
      SCOPED_TRACE(one.name());
      for (bl::Collider* own : peopleHazardOwnColliders(one)) {
        ASSERT_TRUE(own->isTrigger());
        EXPECT_EQ(triggerEffectOf(*own), c.ownVolume);
        if (c.reason) {
          EXPECT_EQ(triggerReasonOf(one), c.reason);
        }
      }
      EXPECT_EQ(one.getComponent<RoadWalkerScript>() != nullptr, c.walks);
      if (*c.solid == 0) continue;
      bl::Transform* solid = t->find(*c.solid == ' ' ? one.name() + c.solid : std::string(c.solid));
      ASSERT_NE(solid, nullptr);
      auto* box = solid->object().getComponent<bl::Collider>();
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->isTrigger());
      EXPECT_EQ(isHarmlessObject(solid->object()), c.solidHarmless);
    }
    EXPECT_GT(found, 0);
  }
}

TEST(PeopleHazardContent, SoldiersFallAndCowsDieAsTheCrashDetectionTellsThem) {
  test::LevelFixture f;
  ASSERT_TRUE(f.engine.scenes().loadSceneNow("Level"));
  f.run(0.1);
  bl::Object* levels = f.engine.find("Levels");
  ASSERT_NE(levels, nullptr);
  for (bl::Transform* child : levels->transform().children()) child->object().setActive(false);

  bl::Transform* soldier = levels->transform().find("Level12/Soldiers/Soldier1");
  ASSERT_NE(soldier, nullptr);
  // The detection sets "Dead" on the animator of the solid's parent, which must be the soldier.
  bl::Transform* soldierBody = soldier->find("Soldier1 Body");
  ASSERT_NE(soldierBody, nullptr);
  EXPECT_TRUE(nameHas(soldierBody->object(), "Soldier"));
  EXPECT_NE(soldierBody->object().parent()->getComponent<bl::Animator>(), nullptr);

  levels->transform().find("Level4")->object().setActive(true);
  f.run(0.05);
  bl::Transform* cow = levels->transform().find("Level4/Animals/Cow 1");
  ASSERT_NE(cow, nullptr);
  bl::Transform* cowBody = cow->find("Body");
  ASSERT_NE(cowBody, nullptr);
  EXPECT_TRUE(cowBody->object().compareTag(kAnimalTag));
  cow->object().sendMessage("AnimalDead");
  const bl::Vec3 at = cow->position();
  f.run(3);
  EXPECT_TRUE(cow->object().getComponent<RoadWalkerScript>()->isDead());
  EXPECT_EQ(cow->position(), at) << "a dead cow lies still";

  // The police cars standing at the prisoners' pick-up flash their lamps and never fail the level.
  levels->transform().find("Level4")->object().setActive(false);
  levels->transform().find("Level11")->object().setActive(true);
  f.run(0.05);
  bl::Transform* police = levels->transform().find("Level11/Police Coffee Shop");
  ASSERT_NE(police, nullptr);
  ASSERT_GT(police->childCount(), 0);
  for (bl::Transform* car : police->children()) {
    EXPECT_TRUE(isHarmlessObject(car->object()));
    EXPECT_NE(car->object().getComponent<PoliceSirenLightsScript>(), nullptr);
  }
}

}  // namespace
}  // namespace busline
