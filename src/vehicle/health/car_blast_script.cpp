#include "vehicle/health/car_blast_script.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_mesh.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

namespace {

constexpr float kBlastUpFactor = 5;            // times `force` upwards
constexpr float kBlastBusMass = 25000;         // kg: the burnt-out bus no longer bounces about
constexpr float kBlastWheelMass = 200;         // kg of a wheel thrown off
constexpr float kBlastWheelPushFactor = 0.5f;  // times `force` sideways
constexpr double kBlastWheelsOffDelay = 0.1;   // s after the push
constexpr double kBlastSettleSeconds = 1.85;   // s the blast lasts after the wheels are off
constexpr const char* kBlastWheelAlignmentType = "WheelAlignment";

// The wheel's alignment would keep snapping it back onto its collider.
void blastRemoveAlignment(bl::Engine& engine, bl::Object& wheel) {
  for (const auto& c : wheel.components()) {
    if (c->typeName() == kBlastWheelAlignmentType) engine.destroy(c.get());
  }
}

// A convex hull of the wheel's drawn shape, so that it bounces off the road.
// A wheel that draws nothing keeps whatever collider it has.
void blastAddWheelHull(bl::Object& wheel) {
  auto* renderer = wheel.getComponent<bl::MeshRenderer>();
  if (!renderer || !renderer->mesh()) return;
  auto* hull = wheel.addComponent<bl::MeshCollider>();
  hull->setConvex(true);
  bl::PhysicsMeshData shape;
  shape.vertices = renderer->mesh()->vertices();
  shape.indices = renderer->mesh()->triangles();
  hull->setMesh(std::move(shape));
}

}  // namespace

void CarBlastScript::describe(bl::TypeBuilder<CarBlastScript>& t) {
  t.field("force", &CarBlastScript::force)
      .field("minRelativeTorqueForce", &CarBlastScript::minRelativeTorqueForce)
      .field("maxRelativeTorqueForce", &CarBlastScript::maxRelativeTorqueForce)
      .message("BlastCar", &CarBlastScript::BlastCar);
}

void CarBlastScript::BlastCar() {
  startSequence(blast(0));
}

bl::Sequence CarBlastScript::blast(double delaySeconds) {
  co_await bl::waitSeconds(delaySeconds);
  bl::Random& random = engine().random();
  if (auto* body = object().getComponent<bl::RigidBody>()) {
    body->addForce({0, kBlastUpFactor * force, 0});
    body->setMass(kBlastBusMass);
    const float r1 = random.range(-1.0f, 1.0f);
    const float r2 = random.range(-1.0f, 1.0f);
    const float t = random.range(minRelativeTorqueForce, maxRelativeTorqueForce);
    body->addRelativeTorque({r1 * t, 0, r2 * t});
  }
  co_await bl::waitSeconds(kBlastWheelsOffDelay);
  std::vector<bl::Ref<bl::RigidBody>> thrown;
  std::vector<bl::Vec3> pushes;
  if (bl::Transform* wheels = transform().find("Wheels")) {
    while (wheels->childCount() > 0) {
      bl::Object& wheel = wheels->child(0)->object();
      blastAddWheelHull(wheel);
      blastRemoveAlignment(engine(), wheel);
      wheel.transform().setParent(nullptr);
      auto* body = wheel.addComponent<bl::RigidBody>();
      body->setMass(kBlastWheelMass);
      const bl::Vec3 side = wheel.name().find('R') != std::string::npos ? wheel.transform().right()
                                                                        : -wheel.transform().right();
      thrown.emplace_back(body);
      pushes.push_back(side * (kBlastWheelPushFactor * force));
    }
  }
  // A body takes forces once the physics has it: one step later.
  co_await bl::waitSeconds(bl::Time::kPhysicsStep);
  for (size_t i = 0; i < thrown.size(); ++i) {
    if (thrown[i]) thrown[i]->addForce(pushes[i]);
  }
  co_await bl::waitSeconds(kBlastSettleSeconds);
}

}  // namespace busline
