// The people at the bus door: the queue that boards, the check-in at the door, and the spawner that
// lets passengers out at the destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/people/person_builder.h"
#include "level/level_fixture.h"
#include "missions/pickup/passenger_check_in_collider_script.h"
#include "missions/pickup/passenger_spawner_script.h"
#include "missions/pickup/passengers_walk_in_script.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"

namespace busline {
namespace {

using test::kLevelFrame;
using test::LevelFixture;

// Gives the door tests an engine with the animation module registered before any person, who
// carries an Animator, is built.
struct DoorScene {
  LevelFixture f;
  bl::Object* door = nullptr;
  DoorScene() {
    bl::registerAnimModule(f.engine);
    door = f.engine.createObject("Door");
  }
  // The door's state is read from its local yaw: about 0 is shut, about 90 is open.
  float doorYaw() const { return door->transform().localEulerAngles().y; }
};

TEST(PassengersWalkIn, EachWalksToTheDoorAtItsSpeedAndTheDoorShutsAfterItsDelay) {
  DoorScene s;
  // The group stays inactive while its door, delay and people are put in place, so activation
  // finds the queue complete.
  bl::Object* group = s.f.engine.createObject("Passengers", nullptr, false);
  auto* walkIn = group->addComponent<PassengersWalkInScript>();
  walkIn->busDoor = s.door;
  walkIn->doorCloseDelay = 2.5f;
  // The second person stands 0.65 further back, which is the distance the first one covers in a
  // second.
  const float starts[] = {13, 12.35f};
  std::vector<bl::Object*> people;
  for (float z : starts) {
    bl::Object* p =
        makePerson(s.f.engine, PersonKind::Passenger, static_cast<uint32_t>(people.size() + 1), group);
    p->transform().setLocalPosition({0, 0, z});
    p->setActive(true);
    people.push_back(p);
  }
  group->setActive(true);
  s.f.run(0.1);
  EXPECT_EQ(people[0]->transform().localPosition().z, 13) << "nobody walks before they are called";

  walkIn->WalkInPassengers();
  s.f.run(1.0);
  EXPECT_NEAR(s.doorYaw(), 90, 1);
  EXPECT_NEAR(people[0]->transform().localPosition().z, 13 + 0.65f, 0.05f);
  EXPECT_TRUE(people[0]->getComponent<bl::Animator>()->getBool("Walk"));
  s.f.run(2.2);  // 3.2 s: the first has arrived and stands; the second walks on
  // At 0.65 a second the first would be at 13 + 2.08 = 15.08 by now if nothing stopped it, so an
  // exact kBoardedZ shows that it was halted there. The second is still on its way.
  EXPECT_NEAR(people[0]->transform().localPosition().z, PassengersWalkInScript::kBoardedZ, 1e-3);
  EXPECT_FALSE(people[0]->getComponent<bl::Animator>()->getBool("Walk"));
  EXPECT_TRUE(people[1]->getComponent<bl::Animator>()->getBool("Walk"));
  // The delay counts from the call and does not wait for the queue: the door is already closing
  // while the second person walks.
  EXPECT_LT(s.doorYaw(), 80) << "shutting from 2.5 s";
  s.f.run(0.5);
  EXPECT_NEAR(s.doorYaw(), 0, 1);
}

TEST(PassengersWalkIn, WalkOnStartSetsOffAtTheFirstFrame) {
  DoorScene s;
  bl::Object* group = s.f.engine.createObject("Passengers", nullptr, false);
  auto* walkIn = group->addComponent<PassengersWalkInScript>();
  // WalkInPassengers is not called here and no door is assigned, so the walk has to begin from
  // this flag alone.
  walkIn->walkOnStart = true;
  bl::Object* p = makePerson(s.f.engine, PersonKind::Civilian, 1, group);
  p->setActive(true);
  group->setActive(true);
  s.f.run(1.0);
  EXPECT_GT(p->transform().localPosition().z, 0.5f);
}

TEST(PassengerCheckIn, OnlyPrisonersAndPolicemenAreTakenInAtTheDoor) {
  struct Case {
    PersonKind kind;
    bool removed;
  };
  const Case cases[] = {{PersonKind::Prisoner, true},   {PersonKind::Policeman, true},
                        {PersonKind::Passenger, false}, {PersonKind::Civilian, false},
                        {PersonKind::Soldier, false},   {PersonKind::Gangster, false}};
  DoorScene s;
  bl::Object* volume = s.f.engine.createObject("CheckIn");
  volume->addComponent<bl::BoxCollider>()->setTrigger(true);
  auto* checkIn = volume->addComponent<PassengerCheckInColliderScript>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(personKindName(c.kind)));
    bl::Object* p = makePerson(s.f.engine, c.kind, 3, nullptr);
    // Fifty units from the volume, so that only the direct call below reports this person at the
    // door.
    p->transform().setPosition({50, 0, 0});
    p->setActive(true);
    // A Ref can still be asked whether its object exists after the object is gone, which the plain
    // pointer p cannot. It is read after one frame, which gives the removal time to happen.
    bl::Ref<bl::Object> who(p);
    checkIn->onTriggerEnter(*p->getComponent<bl::Collider>());
    s.f.run(kLevelFrame);
    EXPECT_EQ(!who, c.removed);
  }
}

// Adds a spawner and a glass material of known colour to the door scene. The test keeps its own
// share of the material, so the colour can be checked even after the spawner is destroyed.
struct SpawnerScene : DoorScene {
  bl::Object* spawner = nullptr;
  PassengerSpawnerScript* script = nullptr;
  std::shared_ptr<bl::Material> glass = std::make_shared<bl::Material>();
  static constexpr bl::Color kGlass{0.3f, 0.5f, 0.7f, 1};

  explicit SpawnerScene(std::vector<std::string> templates) {
    glass->color = kGlass;
    spawner = f.engine.createObject("PassengersSpawner");
    script = spawner->addComponent<PassengerSpawnerScript>();
    script->busDoor = door;
    script->busGlass = glass;
    script->passengers = std::move(templates);
  }
  // Passengers let out become children of the spawner, and nothing else is put under it, so the
  // child count is the number of people outside.
  int walkers() const { return spawner->transform().childCount(); }
};

TEST(PassengerSpawner, ThreeTemplatesLeaveTwoSecondsApartEachOnceInRandomOrder) {
  std::set<std::vector<int>> orders;
  // Fixed seeds make the drawn orders the same on every run. Three templates allow six orders, and
  // the final check needs at least two different ones among the eight seeds.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    SpawnerScene s({"People/Passenger1", "People/Passenger2", "People/Passenger3"});
    s.f.engine.random().setSeed(seed);
    s.script->SpawnPassengers();
    // The windows turn black inside the call itself, before any frame has run.
    EXPECT_EQ(s.glass->color, bl::Color::black());
    s.f.run(kLevelFrame);
    EXPECT_EQ(s.walkers(), 1);
    // One passenger leaves in the first frame and the others follow 2 s apart. The checks fall at
    // about 1.9 s (still one out), 2.1 s (two), 4.1 s (three) and 8.1 s (still three).
    s.f.run(1.9);
    EXPECT_EQ(s.walkers(), 1);
    s.f.run(0.2);
    EXPECT_EQ(s.walkers(), 2);
    s.f.run(2.0);
    EXPECT_EQ(s.walkers(), 3);
    s.f.run(4.0);
    EXPECT_EQ(s.walkers(), 3) << "each template once";
    std::vector<int> order = s.script->spawnedIndices();
    // A sorted copy proves that each index occurs exactly once, while the unsorted one is kept for
    // comparing the orders between seeds.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    orders.insert(order);
    EXPECT_NEAR(s.doorYaw(), 90, 1);
    bl::Object* first = &s.spawner->transform().child(0)->object();
    // The first passenger has been walking for about 8.1 s by now, which at 0.9 m/s is 7.29 m.
    EXPECT_NEAR(first->transform().localPosition().z, 0.9f * 8.1f, 0.15f) << "walking out at 0.9 m/s";
  }
  EXPECT_GT(orders.size(), 1u) << "the order is drawn";
}

TEST(PassengerSpawner, RequestsThatCouldNeverFinishEndAtOnce) {
  {
    SCOPED_TRACE("no templates");
    SpawnerScene s({});
    s.script->SpawnPassengers();
    s.f.run(3);
    EXPECT_EQ(s.walkers(), 0);
  }
  {
    SCOPED_TRACE("a second request once everyone is out");
    SpawnerScene s({"People/Passenger1", "People/Passenger2"});
    s.script->SpawnPassengers();
    // The two passengers leave at about 0 s and 2 s, so 2.5 s empties the bus before the second
    // request.
    s.f.run(2.5);
    EXPECT_EQ(s.walkers(), 2);
    s.script->SpawnPassengers();
    s.f.run(3);
    EXPECT_EQ(s.walkers(), 2);
    EXPECT_EQ(s.script->spawnedIndices().size(), 2u);
  }
  {
    SCOPED_TRACE("a second request half-way lets out only those still aboard");
    SpawnerScene s({"People/Passenger1", "People/Passenger2", "People/Passenger3"});
    s.script->SpawnPassengers();
    // After 1 s one passenger is out and two are aboard. The new request has to carry on with
    // those two; starting over with all three would end with more than three walkers or a repeated
    // index.
    s.f.run(1);
    s.script->SpawnPassengers();
    s.f.run(6);
    EXPECT_EQ(s.walkers(), 3);
    std::vector<int> sorted = s.script->spawnedIndices();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
  }
}

TEST(PassengerSpawner, TheSharedGlassIsGivenBackWhenTheBusGoes) {
  SpawnerScene s({"People/Passenger1"});
  s.script->SpawnPassengers();
  s.f.run(0.5);
  ASSERT_EQ(s.glass->color, bl::Color::black());
  // The material outlives the spawner, so without a reset on destruction the black would stay on
  // it for whatever else uses the glass.
  s.f.engine.destroy(s.spawner);
  s.f.run(kLevelFrame);
  EXPECT_EQ(s.glass->color, SpawnerScene::kGlass);
}

}  // namespace
}  // namespace busline
