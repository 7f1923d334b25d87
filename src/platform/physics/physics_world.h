#pragma once
// The physics simulation of an engine: fixed 0.02 s steps, collision layers,
// ray casts, and trigger and collision events.
//
// Each physics step: transforms moved by code are taken over, wheels cast and
// push, the simulation steps, dynamic bodies write their poses back, then the
// trigger and collision events go out in the order of the colliders' creation.
// The same inputs give the same trajectory, bit for bit.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/vec.h"
#include "platform/physics/physics_mesh.h"
#include "platform/physics/raycast_hit.h"

namespace bl {

class Collider;
class Engine;
class Object;
namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Vec3 gravity() const;  // m/s^2
  void setGravity(Vec3 gravity);

  // Collision layers are the objects' layers (0..31). All pairs collide until told otherwise.
  void setLayerCollision(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  // Bit i set: the layer collides with layer i (the mask wheels cast with).
  uint32_t layerCollisionMask(int layer) const;
  // Two colliders that never touch each other (nor report events). Forgotten when either leaves.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isIgnoringCollision(const Collider& a, const Collider& b) const;

  // Nearest hit along a ray (direction need not be unit). A ray that starts inside
  // a convex collider does not hit that collider.
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, const RayQuery& query = {});
  // Nearest hit of a sphere of `radius` (m) swept from `origin` along `direction`, filtered as
  // rays are; `hit.distance` is how far the centre travels before the sphere touches.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, const RayQuery& query = {});
  // Every collider the ray passes into, nearest first, one hit per collider.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, const RayQuery& query = {});
  // Ray casts see the world as of the last physics step plus, once per frame, what
  // code moved since; call this after moving colliders to see them at once.
  void syncTransforms();

  // Builds the mesh of a mesh collider that has none set (e.g. from the object's render mesh).
  using MeshProvider = std::function<std::shared_ptr<const PhysicsMeshData>(Object&)>;
  void setMeshProvider(MeshProvider provider);

  int bodyCount() const;
  // The rigid bodies with wheel colliders (vehicles), without walking the scene.
  std::vector<RigidBody*> wheeledBodies() const;
  int colliderCount() const;
  int64_t stepCount() const;
  // Wall time spent in the simulation steps so far (not in the every-physics-step hooks), s.
  double stepWallSeconds() const { return stepWallSeconds_; }

  void onPhysicsStep(float stepSeconds) override;
  void onSceneUnloaded() override;

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  double stepWallSeconds_ = 0;
};

}  // namespace bl
