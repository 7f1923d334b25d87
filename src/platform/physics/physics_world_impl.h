#pragma once
// Private: the Bullet side of the physics world. Game code never includes this.
//
// Every rigid body is one Bullet rigid body whose shape is a compound of the
// solid colliders that belong to it (on its object or on descendants whose
// nearest rigid body it is). Solid colliders without a body are static
// collision objects of their own. Trigger colliders are always objects of
// their own that follow their colliders, so that they never push; wheel
// colliders have one too (a sphere of their radius) so that trigger volumes
// find them.
//
// Static objects (colliders without a body, triggers too) live in the broad
// phase only, not in Bullet's object list, which Bullet walks several times a
// step: a city of standing colliders costs nothing until something moves near
// it. Only colliders and bodies whose transforms moved are looked at again:
// each record watches its transform and queues itself when it moves.
//
// A dynamic body asleep and touching nothing is parked the same way: out of
// Bullet's world, a box widened by a margin left in the broad phase. Something
// awake coming into that box (or code waking it) brings it back, still asleep,
// before it can touch it, so that it meets it exactly as it would have; a town
// of standing furniture costs nothing per step.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_mesh.h"
#include "platform/physics/raycast_hit.h"

namespace bl {
class Collider;
class Engine;
class Object;
class PhysicsWorld;
class RigidBody;
class WheelCollider;
}  // namespace bl

namespace bl::physics_detail {

class WorldImpl;
struct BodyRecord;
struct ColliderRecord;

// The user pointer of every Bullet collision object.
struct ObjectOwner {
  BodyRecord* body = nullptr;  // set for a body's compound object, and for triggers and wheels on a body
  ColliderRecord* collider = nullptr;  // set for objects of a single collider
};

// A triangle mesh shared by every collider that uses the same mesh data.
struct MeshSource {
  std::shared_ptr<const PhysicsMeshData> data;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::unique_ptr<btTriangleInfoMap> edges;  // smooths contacts on edges between triangles
};

enum class RecordKind { Solid, Trigger, Wheel };

struct ColliderRecord final : TransformWatcher {
  void transformMoved() override;

  WorldImpl* world = nullptr;
  size_t index = 0;    // in the world's collider list
  int movedSlot = -1;  // in the world's list of moved colliders, while queued there
  int wokenSlot = -1;  // in the world's list of static triggers awake for this step
  Collider* collider = nullptr;
  uint64_t id = 0;
  RecordKind kind = RecordKind::Solid;
  BodyRecord* body = nullptr;  // the rigid body it belongs to; nullptr when static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> innerShape;  // what a scaled mesh shape wraps, when owned
  std::shared_ptr<MeshSource> mesh;
  std::unique_ptr<btCollisionObject> object;  // static solids, triggers and wheel spheres
  ObjectOwner owner;
  bool inWorld = false;
  uint64_t seenVersion = 0;
  Vec3 shapeScale{1, 1, 1};
  // Pose relative to the body's object (compound children), unscaled metres.
  Vec3 localPosition;
  Quat localRotation;
  float volume = 0;  // m^3, for the body's mass distribution
  // The collider's object and its ancestors up to its body's object (or the root) when last
  // looked at: while they stay, a move cannot have changed which body it belongs to.
  std::vector<const Object*> ancestors;
};

struct BodyRecord final : TransformWatcher {
  void transformMoved() override;

  WorldImpl* world = nullptr;
  int movedSlot = -1;  // in the world's list of moved bodies, while queued there
  RigidBody* rb = nullptr;
  uint64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // shape while the body has no solid collider
  ObjectOwner owner;
  std::vector<ColliderRecord*> solids;    // by id
  std::vector<ColliderRecord*> triggers;  // by id
  std::vector<ColliderRecord*> wheels;    // by id
  std::vector<ColliderRecord*> children;  // compound child index -> collider
  bool dirty = true;
  bool inWorld = false;
  bool kinematicInWorld = false;
  bool sprungDirty = true;
  Vec3 centerOfMass;  // in the object's rotated frame, m
  uint64_t seenVersion = 0;
  btVector3 preStepVelocity{0, 0, 0};
  btVector3 preStepAngularVelocity{0, 0, 0};
  btTransform kinematicTarget;  // where code moved a kinematic body, taken at the next step
  bool hasKinematicTarget = false;
  int stillSteps = 0;         // kinematic: steps since code last moved it
  bool parked = false;        // asleep out of Bullet's world (inWorld stays true)
  bool unparkQueued = false;  // in the world's list of bodies to bring back
  int64_t touchedStep = -1;   // the last step after which it touched something
  int64_t parkAgainStep = 0;  // the first step it may be parked again (something awake was near)
};

struct PairKey {
  uint64_t a = 0, b = 0;  // collider ids, a < b
  auto operator<=>(const PairKey&) const = default;
};

struct PairState {
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> contacts;  // normals pointing from b towards a
  Vec3 relativeVelocity;               // b's velocity minus a's at the first contact
};

enum class EventKind { Enter, Stay, Exit };

struct PendingEvent {
  EventKind kind;
  bool trigger;
  Ref<Collider> a, b;
  Ref<RigidBody> aBody, bBody;  // the bodies of a and b when the event was made
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity;
  bool removal = false;  // produced because a collider left the world
};

class OverlapFilter : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(WorldImpl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  WorldImpl& world_;
};

class WorldImpl {
 public:
  WorldImpl(Engine& engine, PhysicsWorld& owner);
  ~WorldImpl();

  Engine& engine;
  PhysicsWorld& owner;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<OverlapFilter> filter;
  btVector3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<BodyRecord>> bodies;  // by id
  std::vector<BodyRecord*> liveBodies;              // in Bullet's world, not parked; by id (steps walk these)
  std::vector<BodyRecord*> unparkQueue;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // any order: removal swaps the last in
  std::vector<ColliderRecord*> movedColliders;  // transform moved since the last flush; null: removed
  std::vector<BodyRecord*> movedBodies;
  std::vector<ColliderRecord*> wokenStatics;  // static triggers awake for one step; null: removed
  uint64_t nextId = 1;
  uint32_t layerMasks[kLayerCount];
  std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;
  std::map<const PhysicsMeshData*, std::weak_ptr<MeshSource>> meshCache;
  std::function<std::shared_ptr<const PhysicsMeshData>(Object&)> meshProvider;
  int64_t syncedFrame = -1;
  int balancedStaticLeaves = 0;  // static broad-phase leaves when their tree was last rebuilt whole
  bool structureDirty = true;
  int64_t steps = 0;

  std::map<PairKey, PairState> pairs;  // touching after the last step
  bool dispatching = false;
  std::vector<PendingEvent> queue;

  void createBulletWorld();
  // A world left with nothing in it starts again as new: Bullet's broad phase and pair cache
  // carry the history of what was in them (proxy numbers, tree shape), which orders contacts,
  // so the next scene plays out as it would in a fresh process.
  void restartIfEmpty();

  // Registration (world_records.cpp).
  BodyRecord* addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  ColliderRecord* addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(ColliderRecord& r);
  void bodyChanged(BodyRecord& b);
  BodyRecord* nearestBody(const Object& object, const BodyRecord* skip = nullptr) const;
  void rememberAncestors(ColliderRecord& r) const;
  bool sameAncestors(const ColliderRecord& r) const;
  void attach(ColliderRecord& r);
  void detach(ColliderRecord& r);
  void reassignSubtree(Object& root);
  void rebuildBody(BodyRecord& b);
  void removeBodyFromWorld(BodyRecord& b);
  void addBodyToWorld(BodyRecord& b);
  void resetPairsOf(btCollisionObject* object);
  // Static objects go to the broad phase only; moving ones into Bullet's world.
  void insertObject(btCollisionObject& object, bool moving);
  void removeObject(btCollisionObject& object);
  // A static trigger sleeps, so that what sleeps in it costs nothing; it is awake for the
  // step after it was placed, moved or its pairs reset, so that it meets sleeping bodies too.
  void wakeStatic(ColliderRecord& r);
  void settleWokenStatics();
  void buildShape(ColliderRecord& r);
  void placeSingleObject(ColliderRecord& r);
  // Brings Bullet up to date with every transform moved by code and every pending rebuild.
  void flush();
  // flush() unless it already ran this frame with nothing changed since.
  void ensureSynced();
  void pendingKinematic(BodyRecord& b, const btTransform& pose);
  void moveKinematicBodies(float dt);
  // Rebuilds the static tree of the broad phase after many statics joined it.
  void rebalanceStatics();
  // Gives a moving object's broad-phase entry room ahead of its motion (world_broadphase.cpp).
  void widenMovingBox(btCollisionObject& object, const btVector3& velocity);
  void writeBack();

  // Parking sleepers (world_parking.cpp).
  // Activates the body, and brings it back at the next flush when it is parked.
  void wake(BodyRecord& b, bool force = true);
  void queueUnpark(BodyRecord& b);
  void unparkQueued();
  // Parks the bodies that fell asleep touching nothing, with nothing awake near.
  void parkSleepers();
  void park(BodyRecord& b);
  void unpark(BodyRecord& b);
  void addLive(BodyRecord& b);
  void removeLive(BodyRecord& b);
  // Something whose coming near must bring a parked body back.
  bool wakesParked(const ObjectOwner& owner) const;

  // Wheels (world_wheels.cpp).
  void stepWheels(float dt);
  void updateSprungMasses(BodyRecord& b);

  // Contacts and events (world_events.cpp).
  void collectAndDispatch();
  void dropPairsOf(ColliderRecord& r);
  void deliver(const PendingEvent& e);
  // Delivers at once, or after the events being delivered now.
  void emit(std::vector<PendingEvent> events);

  // Queries (world_queries.cpp).
  bool raycast(Vec3 origin, Vec3 direction, const RayQuery& query, RaycastHit& hit);
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, const RayQuery& query);
  // Wheel ground probe: nearest solid hit that is not of `self`, filtered by the wheel's layer.
  // Within the probe area it looks only at what that area holds.
  bool wheelRay(const btVector3& from, const btVector3& to, const BodyRecord& self, int layer,
                RaycastHit& hit, ColliderRecord** hitRecord);

  // One broad-phase look around a vehicle's wheels serves all of their probes in a step, instead
  // of one walk of the whole city's tree per probe (world_queries.cpp).
  void enterProbeArea(const btVector3& lo, const btVector3& hi);
  void leaveProbeArea() { probeAreaActive = false; }
  btVector3 probeAreaLo, probeAreaHi;
  std::vector<btCollisionObject*> probeAreaObjects;
  bool probeAreaActive = false;

  // Rules.
  bool layersAndPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const;
  ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) const;
  bool isDynamic(const BodyRecord* b) const;
};

ColliderRecord* recordOf(const Collider& c);
BodyRecord* recordOf(const RigidBody& rb);
WorldImpl* implOf(Engine& engine);

}  // namespace bl::physics_detail
