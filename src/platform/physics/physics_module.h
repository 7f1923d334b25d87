#pragma once
// Registers the physics components (RigidBody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, WheelCollider) and adds
// the PhysicsWorld system.
namespace bl {

class Engine;

void registerPhysicsModule(Engine& engine);

}  // namespace bl
