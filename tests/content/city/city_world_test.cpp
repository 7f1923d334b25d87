// The city as a place to drive in: furniture a bus knocks over, water it stops
// in, a world edge it cannot pass and a catch for anything that falls through,
// tried with a heavy box body standing in for the bus.
#include <gtest/gtest.h>

#include <cmath>

#include "city_test_support.h"
#include "content/city/city_generator.h"
#include "content/city/city_scene.h"
#include "content/city/fall_catcher.h"
#include "content/city/knock_over.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline {
namespace {

// Builds the scene of the first city case in a real engine, steps it at 50 frames a second and
// reads back where bodies end up and how fast they move. Each test gets its own engine and scene
// from the fixture, so knocked furniture and moved bodies don't carry over. A test places a body
// with bus(), lets time pass with run() and then measures; nothing moves between calls to run().
constexpr float kBusMass = 11000;  // kg
constexpr double kFrame = 1.0 / 50;

class CityWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    bl::registerPhysicsModule(engine_);
    bl::registerRenderModule(engine_, {});
    registerCityContent(engine_);
    // The model is copied out of the shared cache, so the scene holds its own through the shared
    // pointer.
    model_ = std::make_shared<const CityModel>(testing::cityFor(testing::cityCases().front()));
    // The root stays inactive while the scene is built under it and is switched on once it is
    // complete.
    root_ = engine_.createObject("City", nullptr, false);
    buildCityScene(engine_, *root_, model_);
    root_->setActive(true);
  }

  void run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) engine_.runFrame(kFrame);
  }

  // A bus-sized box (12 m long along its heading) standing on the road, with a set speed.
  bl::RigidBody* bus(bl::Vec3 at, float heading, float speed, bool gravity = true) {
    bl::Object* o = engine_.createObject("Box Bus");
    o->setTag("Car");
    o->transform().setPose(at, bl::fromEuler(0, heading, 0));
    auto* box = o->addComponent<bl::BoxCollider>();
    // With a centre at 1.6 m and a height of 2.6 m, the underside is 0.3 m above the object's
    // origin, so the box clears low edges.
    box->setCenter({0, 1.6f, 0});
    box->setSize({2.55f, 2.6f, 12});
    auto* body = o->addComponent<bl::RigidBody>();
    body->setMass(kBusMass);
    body->setUseGravity(gravity);
    // forward() depends on the heading, so the pose has to be set before this.
    body->setVelocity(o->transform().forward() * speed);
    return body;
  }

  std::vector<KnockOver*> furniture() { return engine_.findObjectsOfType<KnockOver>(); }

  bl::Engine engine_;
  std::shared_ptr<const CityModel> model_;
  bl::Object* root_ = nullptr;
};

TEST_F(CityWorld, FurnitureSleepsUntilHitAndALampPostFallsWithoutStoppingTheBus) {
  run(0.5);
  const auto all = furniture();
  ASSERT_GT(all.size(), 50u) << "street furniture near the start takes part in the physics";
  int knocked = 0, awake = 0;
  KnockOver* lamp = nullptr;
  for (KnockOver* k : all) {
    knocked += k->knocked;
    awake += !k->object().getComponent<bl::RigidBody>()->isSleeping();
    if (!lamp && k->kind == PropKind::Lamp) lamp = k;
  }
  EXPECT_EQ(knocked, 0) << "nothing falls over by itself";
  EXPECT_EQ(awake, 0) << "street furniture sleeps until something hits it";
  ASSERT_NE(lamp, nullptr);

  // Driven into the lamp post at 78 km/h, floating just clear of the kerbs.
  const bl::Vec3 post = lamp->transform().position();
  const float speed = 78 / 3.6f;
  // The box starts 12 m to the lamp's left and heads along its right axis, hence the 90 degrees.
  // Its front is 6 m ahead of its centre, so at 21.7 m/s it covers the remaining 6 m in about 0.3
  // s. Without gravity it keeps its height.
  bl::RigidBody* body = bus(post - lamp->transform().right() * 12.0f + bl::Vec3{0, 0.2f, 0},
                            lamp->transform().eulerAngles().y + 90, speed, false);
  run(2.0);
  EXPECT_TRUE(lamp->knocked);
  EXPECT_NE(lamp->object().getComponent<bl::MeshRenderer>(), nullptr) << "drawn on its own once it moves";
  EXPECT_GT(bl::angle(lamp->transform().up(), bl::Vec3::up()), 60.0f) << "the post has fallen over";
  EXPECT_GT(bl::length(body->velocity()), speed * 0.85f) << "a lamp post takes a little speed, not all of it";
}

TEST_F(CityWorld, AKnockedDownTreeNoLongerStandsInTheCamerasWay) {
  run(0.5);
  KnockOver* tree = nullptr;
  for (KnockOver* k : furniture()) {
    if (!tree && k->kind == PropKind::Tree) tree = k;
  }
  ASSERT_NE(tree, nullptr) << "young street trees near the start";
  auto* occluders = root_->getComponent<CameraOccluders>();
  ASSERT_NE(occluders, nullptr);
  ASSERT_GE(tree->crown, 0);
  // Taken by value, so both sweeps below use the same line whatever knockOver() does to the stored
  // sphere. The line starts and ends 1 m outside the crown and passes through its centre.
  const OccluderSphere crown = occluders->spheres().at(static_cast<size_t>(tree->crown));
  const bl::Vec3 across{crown.radius + 1, 0, 0};
  float distance = 0;
  EXPECT_TRUE(occluders->sweep(crown.center - across, crown.center + across, 0.4f, distance));
  tree->knockOver();
  EXPECT_FALSE(occluders->sweep(crown.center - across, crown.center + across, 0.4f, distance));
}

TEST_F(CityWorld, ABusDrivenOffTheRiverBankComesToRestInTheRiver) {
  const River& r = model_->landmarks.river;
  const float x = (model_->layout.grid.xs[1] + model_->layout.grid.xs[2]) * 0.5f;
  // The centre starts 8 m north of the water and the front 2 m from it, heading south. The x
  // halfway between two grid lines keeps the box away from streets along either.
  bl::RigidBody* body = bus({x, kGrassHeight + 0.5f, r.north + 8}, 180, 12);
  run(6);
  const bl::Vec3 p = body->transform().position();
  EXPECT_GT(p.z, r.south) << "the far bank holds";
  EXPECT_LT(p.z, r.north + 1);
  EXPECT_GT(p.y, r.bedLevel - 0.5f) << "on the river bed, not under it";
  EXPECT_LT(bl::length(body->velocity()), 1.0f) << "the water has stopped it";
}

TEST_F(CityWorld, TheWorldEdgeHoldsAndWhatFallsThroughIsPutBackOnARoad) {
  // Towards the western edge, fast.
  bl::RigidBody* body = bus({model_->extentMin.x + 40, kGrassHeight + 0.5f, 200}, 270, 20);
  // At 20 m/s the 40 m to the edge take 2 s, so 4 s leave time to break through if nothing holds.
  run(4);
  EXPECT_GT(body->transform().position().x, model_->extentMin.x - 2) << "the hedge round the map holds";
  EXPECT_GT(body->transform().position().y, kGrassHeight - 0.5f);

  // Far below the ground, as through a hole in it.
  body->transform().setPose({100, -40, 100}, bl::Quat::identity());
  body->setVelocity({0, -20, 0});
  // Cleared so that the counts below cover only the recovery.
  engine_.log().clear();
  run(0.1);
  const bl::Vec3 p = body->transform().position();
  EXPECT_GT(p.y, kRoadHeight - 0.2f);
  EXPECT_LT(p.y, kRoadHeight + 1.0f);
  // The body was falling at 20 m/s, so a speed this low shows that the recovery took its old
  // velocity away.
  EXPECT_LT(bl::length(body->velocity()), 2.0f);
  float nearest = 1e9f;
  for (const LaneSegment& s : model_->lanes.segments())
    nearest = std::min(nearest, distancePointSegment({p.x, p.z}, s.start, s.end));
  EXPECT_LT(nearest, 0.5f) << "back on a lane";
  // The count covers the whole test, so it also shows that the drive at the edge needed no
  // recovery.
  EXPECT_EQ(root_->getComponent<FallCatcher>()->recoveries, 1);
  EXPECT_EQ(engine_.log().count(bl::LogLevel::Error), 0);
  ASSERT_EQ(engine_.log().count(bl::LogLevel::Warning), 1);
  EXPECT_NE(engine_.log().entries().back().text.find("fell below the ground"), std::string::npos);
}

}  // namespace
}  // namespace busline
