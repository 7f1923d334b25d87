// The animations the game uses, read from the game's own asset files: people
// walk while "Walk" is true and fall over when "Dead" is; markers bob and
// fade; guns and shooters fire.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "anim_test_support.h"

namespace bl::anim_test {
namespace {

// Something that draws with a colour, as a UI image or a material would.
class FakeImage : public Component {
 public:
  // Starts fully opaque, so any lower value in a test was written by an animator.
  float alpha = 1;
  static void describe(TypeBuilder<FakeImage>&) {}
};

class ReadyMade : public AnimTest {
 protected:
  // Gives the person four direct children, which the controllers' curves find by name, and teaches
  // the animator system how to set alpha on a FakeImage. The order of the names fixes the indices
  // the tests use: 0 and 1 are the legs, 2 and 3 the arms.
  ReadyMade() {
    for (const char* limb : {"LeftLeg", "RightLeg", "LeftArm", "RightArm"})
      limbs.push_back(child(person, limb));
    engine.system<AnimatorSystem>()->addColorAlphaResolver([](Object& o) -> ColorAlphaSetter {
      Ref<FakeImage> image = o.getComponent<FakeImage>();
      // An empty setter tells the system that this object has nothing to take an alpha.
      if (!image) return {};
      // The setter holds a Ref and tests it at each call, because the image may be destroyed while
      // the setter is still kept.
      return [image](float a) {
        if (image) image->alpha = a;
      };
    });
  }
  // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
  // failed load is reported with its reason, and the null pointer goes on to the caller.
  std::shared_ptr<AnimatorController> asset(const std::string& name) {
    std::string error;
    auto c = engine.assets().get<AnimatorController>(name, &error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  // Signed swing of a limb about its own x axis, in degrees (negative: forward).
  static float swing(const Object* limb) {
    // Euler angles come back as 0 to 360, so a forward swing of 30 degrees reads as 330 and is
    // turned into -30. Without this the comparisons of opposite swings would fail.
    float x = limb->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  // Rest here means no rotation at all, so this only suits tests that leave the limbs as they were
  // created. The walk test turns one arm first and therefore compares that arm with its saved
  // rotation.
  bool limbsAtRest() const {
    return std::all_of(limbs.begin(), limbs.end(), [](const Object* l) {
      return approximately(l->transform().localRotation(), Quat::identity(), 1e-5f);
    });
  }

  std::vector<Object*> limbs;  // left leg, right leg, left arm, right arm
};

TEST_F(ReadyMade, WalkCycleSwingsOnlyWhileWalkIsTrue) {
  // A rest pose that is not the identity shows that leaving the walk restores what was found,
  // rather than resetting the limb.
  limbs[3]->transform().setLocalRotation(fromEuler(0, 0, 10));  // an arm held a little out
  const Quat armRest = limbs[3]->transform().localRotation();
  Animator* a = animate(person, asset("person"));
  runFrames(8);
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_TRUE(approximately(limbs[0]->transform().localRotation(), Quat::identity()));

  a->setBool("Walk", true);
  float widest = 0;
  bool leftLegLedForward = false;
  for (int frame = 0; frame < 16; ++frame) {
    runFrames(1);
    float left = swing(limbs[0]), right = swing(limbs[1]);
    EXPECT_NEAR(left, -right, 0.01f) << "legs swing against each other, frame " << frame;
    // The arms swing up to 22 degrees where the legs swing up to 28, in the opposite direction:
    // with the left leg at -14 the left arm is at 11.
    EXPECT_NEAR(swing(limbs[2]), -left * 22 / 28, 0.01f) << "the left arm swings against the left leg";
    widest = std::max(widest, std::fabs(left));
    // Forward is negative, so the left leg has to pass -1 degree within the first three frames for
    // the walk to start on it.
    leftLegLedForward = leftLegLedForward || (frame < 3 && left < -1);
  }
  EXPECT_TRUE(a->isInState("walk"));
  // Frames sample the swing only every 0.125 s and may miss its peak, so the lower bound is loose;
  // the upper one allows just for rounding.
  EXPECT_GT(widest, 20);
  EXPECT_LE(widest, 28.01f);
  EXPECT_TRUE(leftLegLedForward);

  a->setBool("Walk", false);
  runFrames(4);  // past the 0.2 s transition
  EXPECT_TRUE(a->isInState("idle"));
  EXPECT_TRUE(approximately(limbs[0]->transform().localRotation(), Quat::identity(), 1e-5f));
  EXPECT_TRUE(approximately(limbs[1]->transform().localRotation(), Quat::identity(), 1e-5f));
  EXPECT_TRUE(approximately(limbs[3]->transform().localRotation(), armRest, 1e-5f));
  runFrames(8);
  EXPECT_TRUE(approximately(limbs[0]->transform().localRotation(), Quat::identity(), 1e-5f));
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// Dies in mid-walk and facing 130 degrees, so the fall has to build on the object's own heading
// and the limbs have to be released from the walk.
TEST_F(ReadyMade, DeathEndsLyingDownAndStays) {
  person->transform().setLocalRotation(fromEuler(0, 130, 0));  // facing somewhere
  Animator* a = animate(person, asset("person"));
  a->setBool("Walk", true);
  runFrames(3);
  a->setBool("Dead", true);
  runFrames(12);  // 1.5 s
  EXPECT_TRUE(a->isInState("death"));
  // Reaching 1 means the clip has been played through within the 1.5 s, so the pose checked next
  // is its final one.
  EXPECT_GE(a->normalizedTime(), 1);
  Vec3 up = person->transform().up();
  EXPECT_NEAR(up.y, 0, 1e-3f) << "lying flat";
  // Lying on its back, the object's up axis points away from where it was facing.
  EXPECT_TRUE(approximately(up, -(fromEuler(0, 130, 0) * Vec3::forward()), 1e-3f)) << "on its back";
  EXPECT_TRUE(limbsAtRest()) << "the walk is given up";

  // Clearing Dead and asking for a walk must not lead out again: the state has no way back.
  a->setBool("Dead", false);
  a->setBool("Walk", true);
  runFrames(8);
  EXPECT_TRUE(a->isInState("death"));
  EXPECT_NEAR(person->transform().up().y, 0, 1e-3f);
}

// The bob is added to the starting height: 1 + 0.25 at the top, with x and z untouched. Two
// parameter names drive the same movement, and the second round starts from where the first ended,
// so the marker has to settle back exactly.
TEST_F(ReadyMade, MarkerBobsWhileEitherParameterIsTrue) {
  person->transform().setLocalPosition({3, 1, 2});
  Animator* a = animate(person, asset("marker"));
  for (const char* parameter : {"canAnimate", "Animate"}) {
    SCOPED_TRACE(parameter);
    a->setBool(parameter, true);
    runFrames(5);  // 0.625 s: about the top of the bob
    Vec3 p = person->transform().localPosition();
    EXPECT_NEAR(p.y, 1.25f, 0.01f);
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_GT(person->transform().localScale().x, 1.05f);
    a->setBool(parameter, false);
    runFrames(3);  // past the 0.25 s settle
    EXPECT_TRUE(a->isInState("still"));
    EXPECT_TRUE(approximately(person->transform().localPosition(), Vec3{3, 1, 2}));
    EXPECT_TRUE(approximately(person->transform().localScale(), Vec3::one()));
  }
}

// The clip reaches the image through the resolver set up in the fixture, with no binding made
// here. Alpha falls by 0.25 a frame, so the fade takes 0.5 s; the way back runs at the same rate,
// with two frames giving 0.5.
TEST_F(ReadyMade, MarkerFadesOutWhileEitherParameterIsTrueAndBackInAfter) {
  auto* image = person->addComponent<FakeImage>();
  Animator* a = animate(person, asset("marker"));
  for (const char* parameter : {"doFade", "FadeOut"}) {
    SCOPED_TRACE(parameter);
    runFrames(2);
    EXPECT_FLOAT_EQ(image->alpha, 1);
    a->setBool(parameter, true);
    runFrames(1);
    EXPECT_FLOAT_EQ(image->alpha, 0.75f);
    runFrames(6);
    EXPECT_FLOAT_EQ(image->alpha, 0);
    a->setBool(parameter, false);
    runFrames(2);
    EXPECT_FLOAT_EQ(image->alpha, 0.5f);
    runFrames(4);
    EXPECT_FLOAT_EQ(image->alpha, 1);
    EXPECT_TRUE(a->isInState("shown"));
  }
  EXPECT_TRUE(logged(LogLevel::Warning).empty());
}

// The flash is hidden by scaling it to zero, so that scale is checked before firing and again
// after it. Three frames, 0.375 s, are enough for both animators to return to rest.
TEST_F(ReadyMade, GunAndShooterFireWhileAsked) {
  Object* gun = engine.createObject("Gun", &stage->transform());
  Object* flash = child(gun, "MuzzleFlash");
  Animator* gunAnimator = animate(gun, asset("gun"));
  Animator* shooter = animate(person, asset("shooter"));
  runFrames(1);
  EXPECT_TRUE(approximately(flash->transform().localScale(), Vec3::zero()));
  gunAnimator->setBool("Fire", true);
  shooter->setBool("Shoot", true);
  runFrames(4);
  EXPECT_TRUE(gunAnimator->isInState("fire"));
  EXPECT_TRUE(shooter->isInState("fire"));
  EXPECT_LT(swing(limbs[3]), -80) << "the right arm aims forward";
  shooter->setBool("Shoot", false);
  gunAnimator->setBool("Fire", false);
  runFrames(3);
  EXPECT_TRUE(shooter->isInState("idle"));
  EXPECT_TRUE(limbsAtRest());
  EXPECT_TRUE(approximately(flash->transform().localScale(), Vec3::zero()));
  EXPECT_TRUE(approximately(gun->transform().localPosition(), Vec3::zero()));
  EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// Loads every JSON file below the two folders through the asset system, so a broken file is found
// even if no other test uses it. Errors are expected rather than asserted, so one run lists all
// the bad files.
TEST_F(ReadyMade, EveryShippedFileLoads) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(BUSLINE_ASSETS_DIR) / "animations";
  int files = 0;
  for (const char* kind : {"clips", "controllers"}) {
    for (const auto& entry : fs::recursive_directory_iterator(folder / kind)) {
      if (entry.path().extension() != ".json") continue;
      // Asset names are paths below the kind's folder, without extension and with forward slashes
      // on every platform.
      std::string name = fs::relative(entry.path(), folder / kind).replace_extension().generic_string();
      std::string error;
      bool loaded = std::string(kind) == "clips"
                        ? engine.assets().get<AnimClip>(name, &error) != nullptr
                        : engine.assets().get<AnimatorController>(name, &error) != nullptr;
      EXPECT_TRUE(loaded) << kind << "/" << name << ": " << error;
      ++files;
    }
  }
  // Without this, folders holding no JSON files would let the test pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bl::anim_test
