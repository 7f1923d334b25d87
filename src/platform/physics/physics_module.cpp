/*
 * Makes the physics component types known to the engine's type registry under fixed names, and
 * gives the engine the one simulation system that they share.
 */
#include "platform/physics/physics_module.h"

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"

namespace bl {

void registerPhysicsModule(Engine& engine) {
  TypeRegistry& types = engine.types();
  types.add<RigidBody>("RigidBody");
  types.add<BoxCollider>("BoxCollider");
  types.add<SphereCollider>("SphereCollider");
  types.add<CapsuleCollider>("CapsuleCollider");
  types.add<MeshCollider>("MeshCollider");
  types.add<WheelCollider>("WheelCollider");
  // A repeated call keeps the system already there, with its bodies and settings.
  if (!engine.system<PhysicsWorld>()) engine.addSystem<PhysicsWorld>(engine);
}

}  // namespace bl
