/*
 * Forwards the public calls to WorldImpl, which holds the Bullet world, the records, the layer
 * masks and the ignored pairs. Calls that change collision rules also reset the pairs Bullet has
 * already found, since a new rule alone would not reach them. The step first takes over what code
 * moved, then applies drag, simulates, writes poses back, sends events and parks sleepers.
 */
#include "platform/physics/physics_world.h"

#include <chrono>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace bl {

using physics_detail::BodyRecord;
using physics_detail::fromBt;
using physics_detail::toBt;

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_(std::make_unique<physics_detail::WorldImpl>(engine, *this)) {}

// Defined here because WorldImpl is only declared in the header, and unique_ptr needs the full
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
  return fromBt(impl_->gravity);
}

void PhysicsWorld::setGravity(Vec3 gravity) {
  impl_->gravity = toBt(gravity);
  impl_->world->setGravity(impl_->gravity);
  for (auto& b : impl_->bodies) {
    // Bullet's own setGravity reaches only active bodies in its world. Sleeping and parked ones
    // get the new value here and are woken, or they would rest on under the old pull.
    if (b->inWorld && !b->kinematicInWorld && b->rb->useGravity()) {
      b->body->setGravity(impl_->gravity);
      impl_->wake(*b, false);
    }
  }
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    impl_->engine.log().error("setLayerCollision: layers must be 0.." + std::to_string(kLayerCount - 1) +
                              ", got " + std::to_string(layerA) + " and " + std::to_string(layerB));
    return;
  }
  // Both masks are written so that the answer is the same in either order: for layers 3 and 5,
  // mask 3 changes bit 5 and mask 5 changes bit 3. With equal layers both references name one
  // mask.
  uint32_t& a = impl_->layerMasks[layerA];
  uint32_t& b = impl_->layerMasks[layerB];
  uint32_t oldA = a, oldB = b;
  if (collide) {
    a |= layerBit(layerB);
    b |= layerBit(layerA);
  } else {
    a &= ~layerBit(layerB);
    b &= ~layerBit(layerA);
  }
  if (a == oldA && b == oldB) return;
  // Pairs Bullet already found are filtered again from the next step on.
  for (auto& r : impl_->colliders) impl_->resetPairsOf(r->object.get());
  for (auto& body : impl_->bodies) impl_->bodyChanged(*body);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount) return false;
  // An out-of-range layerB has no bit, so the result is false.
  return (impl_->layerMasks[layerA] & layerBit(layerB)) != 0;
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
  return layer >= 0 && layer < kLayerCount ? impl_->layerMasks[layer] : 0;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  auto* ra = physics_detail::recordOf(a);
  auto* rb = physics_detail::recordOf(b);
  if (!ra || !rb) {
    impl_->engine.log().warning("ignoreCollision: '" + a.object().path() + "' and '" + b.object().path() +
                                "' must both be enabled colliders");
    return;
  }
  // Smaller id first, so that ids 7 and 4 give the key (4, 7) whichever collider is passed first;
  // isIgnoringCollision builds it the same way.
  auto key = ra->id < rb->id ? std::make_pair(ra->id, rb->id) : std::make_pair(rb->id, ra->id);
  bool changed = ignore ? impl_->ignoredPairs.insert(key).second : impl_->ignoredPairs.erase(key) > 0;
  if (!changed) return;
  for (auto* r : {ra, rb}) {
    // Triggers, wheels and static solids have an object of their own; a solid on a body is part of
    // the body's compound, so there the body must be told.
    if (r->object) impl_->resetPairsOf(r->object.get());
    if (r->body) impl_->bodyChanged(*r->body);
  }
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
  auto* ra = physics_detail::recordOf(a);
  auto* rb = physics_detail::recordOf(b);
  if (!ra || !rb) return false;
  auto key = ra->id < rb->id ? std::make_pair(ra->id, rb->id) : std::make_pair(rb->id, ra->id);
  return impl_->ignoredPairs.count(key) > 0;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, const RayQuery& query) {
  return impl_->raycast(origin, direction, query, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, const RayQuery& query) {
  return impl_->raycastAll(origin, direction, query);
}

void PhysicsWorld::syncTransforms() {
  impl_->flush();
}

void PhysicsWorld::setMeshProvider(MeshProvider provider) {
  impl_->meshProvider = std::move(provider);
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
std::vector<RigidBody*> PhysicsWorld::wheeledBodies() const {
  std::vector<RigidBody*> out;
  for (const auto& b : impl_->bodies) {
    if (!b->wheels.empty() && b->rb) out.push_back(b->rb);
  }
  return out;
}

int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}
int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::onPhysicsStep(float stepSeconds) {
  const auto start = std::chrono::steady_clock::now();
  physics_detail::WorldImpl& w = *impl_;
  w.flush();
  w.moveKinematicBodies(stepSeconds);
  for (BodyRecord* live : w.liveBodies) {
    BodyRecord& b = *live;
    if (b.kinematicInWorld) continue;
    btRigidBody& body = *b.body;
    if (body.isActive()) {
      // Drag as 1 / (1 + drag * step): stable for any drag, 500 stops a body at once.
      float linear = 1 / (1 + b.rb->drag() * stepSeconds);
      float angular = 1 / (1 + b.rb->angularDrag() * stepSeconds);
      if (linear != 1) body.setLinearVelocity(body.getLinearVelocity() * linear);
      if (angular != 1) body.setAngularVelocity(body.getAngularVelocity() * angular);
    }
    // Taken after drag and before the solver, because contacts overwrite the velocities during the
    // step.
    b.preStepVelocity = body.getLinearVelocity();
    b.preStepAngularVelocity = body.getAngularVelocity();
  }
  w.stepWheels(stepSeconds);
  // Zero substeps makes Bullet advance once by exactly stepSeconds, without its own time
  // accumulator.
  w.world->stepSimulation(stepSeconds, 0, stepSeconds);
  w.settleWokenStatics();
  w.rebalanceStatics();
  ++w.steps;
  // Poses go back before the events, so handlers read this step's transforms.
  w.writeBack();
  w.collectAndDispatch();
  w.parkSleepers();
  stepWallSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::onSceneUnloaded() {
  impl_->restartIfEmpty();
}

}  // namespace bl
