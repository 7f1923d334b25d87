/*
 * Builds people through the engine's named prefabs, through makePerson and through lookFor, and
 * checks their parts, their movement and their looks. The first two tests need a live scene with
 * the animation module registered, and the second steps it in time and reads joint angles. The
 * last one compares plain look data and needs no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "content/people/person_builder.h"
#include "level/level_fixture.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"

namespace busline {
namespace {

using test::LevelFixture;

// The fixture member is constructed before the constructor body runs, so the engine exists when
// the animation module registers with it.
struct PeopleScene {
  LevelFixture f;
  PeopleScene() { bl::registerAnimModule(f.engine); }
};

TEST(People, EveryKindIsNamedForItsKindAndStandsOnTheWalkRig) {
  PeopleScene s;
  // The cast relies on the kinds being numbered from 0 without gaps.
  for (int k = 0; k < kPersonKinds; ++k) {
    const auto kind = static_cast<PersonKind>(k);
    SCOPED_TRACE(std::string(personKindName(kind)));
    bl::Object* p = s.f.engine.instantiate("People/" + std::string(personKindName(kind)) + "2");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->name().find(personKindName(kind)), std::string::npos);
    for (const char* part : {"Body", "LeftLeg", "RightLeg", "LeftArm", "RightArm"}) {
      bl::Transform* t = p->transform().find(part);
      ASSERT_NE(t, nullptr) << part;
      EXPECT_NE(t->object().getComponent<bl::MeshRenderer>(), nullptr) << part;
    }
    auto* animator = p->getComponent<bl::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasParameter("Walk"));
    EXPECT_TRUE(animator->hasParameter("Dead"));
    auto* collider = p->getComponent<bl::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger()) << "people never shove a vehicle";
    EXPECT_TRUE(p->getComponent<bl::RigidBody>()->isKinematic());
  }
  EXPECT_EQ(s.f.errors(), 0);
}

TEST(People, WalkingSwingsTheLegsAndDyingLaysThePersonDown) {
  PeopleScene s;
  bl::Object* p = makePerson(s.f.engine, PersonKind::Civilian, 4, nullptr);
  p->setActive(true);
  s.f.run(0.1);
  bl::Transform* leg = p->transform().find("LeftLeg");
  // The resting angle is the reference, so the test does not depend on how the leg is set up at
  // rest.
  const float standing = leg->localEulerAngles().x;
  auto* animator = p->getComponent<bl::Animator>();
  animator->setBool("Walk", true);
  s.f.run(0.3);  // a third of a stride, past the blend: near the widest swing
  // Angles wrap at a full turn: a change from 2 to 330 degrees reads as 328, and the smaller of
  // 328 and 32 is the true swing.
  const float swing = std::fmod(std::abs(leg->localEulerAngles().x - standing), 360.0f);
  EXPECT_GT(std::min(swing, 360 - swing), 15);
  animator->setBool("Dead", true);
  s.f.run(1.5);
  const float pitch = p->transform().eulerAngles().x;
  // A pitch of 270 folds to 90, so both ways of writing a quarter turn pass.
  EXPECT_NEAR(std::min(pitch, 360 - pitch), 90, 5) << "lying on the back";
}

TEST(People, LooksAreVariedAcrossSeedsAndTheSameForOneSeed) {
  // A set keeps distinct combinations only, so its size counts the different looks. Twelve seeds
  // must give at least nine.
  std::set<std::tuple<int, int, float, float>> looks;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const PersonLook a = lookFor(PersonKind::Passenger, seed);
    const PersonLook b = lookFor(PersonKind::Passenger, seed);
    EXPECT_EQ(a.shirt, b.shirt);
    EXPECT_EQ(a.shape, b.shape);
    looks.insert({static_cast<int>(a.shape), static_cast<int>(a.hair), a.shirt.r, a.trousers.g});
  }
  EXPECT_GT(looks.size(), 8u);
  std::set<float> heights;
  for (int s = 0; s < kBodyShapes; ++s) heights.insert(proportionsOf(static_cast<BodyShape>(s)).height);
  EXPECT_GT(heights.size(), 2u) << "several body shapes";
  // Uniformed kinds are told apart by their clothes whatever the seed.
  EXPECT_EQ(lookFor(PersonKind::Prisoner, 1).shirt, lookFor(PersonKind::Prisoner, 9).shirt);
  EXPECT_EQ(lookFor(PersonKind::Policeman, 2).shirt, lookFor(PersonKind::Policeman, 5).shirt);
}

}  // namespace
}  // namespace busline
