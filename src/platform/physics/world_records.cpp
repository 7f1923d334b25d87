// The physics world's bookkeeping: which collider belongs to which body, the
// Bullet objects built for them, and keeping both in step with the transforms.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

namespace bl::physics_detail {
namespace {

constexpr float kPoseEpsilon = 1e-6f;
constexpr int kKinematicSleepSteps = 100;  // 2 s, as long as a resting body waits before it sleeps

ColliderRecord* recordOfShape(const btCollisionObjectWrapper* wrap) {
  for (; wrap; wrap = wrap->m_parent) {
    if (auto* r = static_cast<ColliderRecord*>(wrap->getCollisionShape()->getUserPointer())) return r;
  }
  return nullptr;
}

// Every new contact point takes the average of both colliders' materials. Contacts
// on the inner edges of a triangle mesh take the face's normal, so that bodies
// slide and roll across a mesh ground without bumps.
bool contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                  const btCollisionObjectWrapper* wrap1, int part1, int index1) {
  constexpr int kBothSides = BT_TRIANGLE_CONCAVE_DOUBLE_SIDED | BT_TRIANGLE_CONVEX_DOUBLE_SIDED;
  if (wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1, kBothSides);
  } else if (wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0, kBothSides);
  }
  ColliderRecord* a = recordOfShape(wrap0);
  ColliderRecord* b = recordOfShape(wrap1);
  if (a && b && a->collider && b->collider) {
    const PhysicsMaterial& ma = a->collider->material();
    const PhysicsMaterial& mb = b->collider->material();
    point.m_combinedFriction = 0.5f * (ma.friction + mb.friction);
    point.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
  }
  return true;
}

// Colliders inside a compound body are filtered one by one (layers, ignored pairs).
bool childPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
  if (!a || !b || !a->world) return true;
  return a->world->layersAndPairAllowed(*a, *b);
}

template <class T>
void insertById(std::vector<T*>& list, T* item) {
  auto at =
      std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) { return x->id < y->id; });
  list.insert(at, item);
}

template <class T>
void eraseItem(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Vec3 absScale(Vec3 s) {
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float maxOf(Vec3 v) {
  return std::max(v.x, std::max(v.y, v.z));
}

RecordKind kindOf(const Collider& c) {
  if (c.shape().kind == ColliderShape::Kind::Wheel) return RecordKind::Wheel;
  return c.isTrigger() ? RecordKind::Trigger : RecordKind::Solid;
}

// True when the collider's object is being destroyed or switched off with an ancestor.
bool goingAway(const Collider& c) {
  if (c.object().isDestroying()) return true;
  for (const Object* o = &c.object(); o; o = o->parent()) {
    if (!o->activeInHierarchy()) return true;
  }
  return false;
}

}  // namespace

void ColliderRecord::transformMoved() {
  if (movedSlot >= 0 || !world) return;
  movedSlot = static_cast<int>(world->movedColliders.size());
  world->movedColliders.push_back(this);
}

void BodyRecord::transformMoved() {
  if (movedSlot >= 0 || !world) return;
  movedSlot = static_cast<int>(world->movedBodies.size());
  world->movedBodies.push_back(this);
}

ColliderRecord* recordOf(const Collider& c) {
  return c.record_;
}
BodyRecord* recordOf(const RigidBody& rb) {
  return rb.record_;
}

WorldImpl* implOf(Engine& engine) {
  PhysicsWorld* world = engine.system<PhysicsWorld>();
  return world ? &world->impl() : nullptr;
}

WorldImpl::WorldImpl(Engine& e, PhysicsWorld& o) : engine(e), owner(o) {
  for (uint32_t& mask : layerMasks) mask = kAllLayers;
  createBulletWorld();
  // Bullet offers these two hooks only as process-wide function pointers; both
  // functions are stateless and read everything from the shapes' records.
  gContactAddedCallback = &contactAdded;
  gCompoundChildShapePairCallback = &childPairAllowed;
}

void WorldImpl::createBulletWorld() {
  // Bullet reserves pools for 4096 contact manifolds and pair algorithms up front (4 MB);
  // a town has a few hundred pairs at most, and past the pool Bullet allocates as it goes.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 512;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // Bullet re-inserts a hundredth of its static tree every step for a hundred steps
  // whenever one proxy comes to rest; one a step is plenty, since big loads get the
  // whole tree rebuilt (rebalanceStatics).
  broadphase->m_fupdates = 0;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(gravity);
  // Static colliders are updated when they move, not every step.
  world->setForceUpdateAllAabbs(false);
  filter = std::make_unique<OverlapFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
}

void WorldImpl::restartIfEmpty() {
  if (!colliders.empty() || !bodies.empty()) return;
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  configuration.reset();
  filter.reset();
  createBulletWorld();
  liveBodies.clear();
  unparkQueue.clear();
  movedColliders.clear();
  movedBodies.clear();
  wokenStatics.clear();
  probeAreaObjects.clear();
  probeAreaActive = false;
  pairs.clear();
  nextId = 1;
  syncedFrame = -1;
  balancedStaticLeaves = 0;
  structureDirty = true;
}

WorldImpl::~WorldImpl() {
  for (auto& r : colliders) {
    if (r->object && r->inWorld) removeObject(*r->object);
    r->inWorld = false;
    if (r->collider) r->collider->record_ = nullptr;
  }
  for (auto& b : bodies) {
    removeBodyFromWorld(*b);
    if (b->rb) b->rb->record_ = nullptr;
  }
}

void WorldImpl::insertObject(btCollisionObject& object, bool moving) {
  constexpr int kAll = btBroadphaseProxy::AllFilter;
  if (moving) {
    world->addCollisionObject(&object, kAll, kAll);
    return;
  }
  // What btCollisionWorld::addCollisionObject does, less the entry in its object list.
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  object.setBroadphaseHandle(broadphase->createProxy(lo, hi, object.getCollisionShape()->getShapeType(),
                                                     &object, kAll, kAll, dispatcher.get()));
}

void WorldImpl::removeObject(btCollisionObject& object) {
  if (object.getWorldArrayIndex() >= 0) {
    world->removeCollisionObject(&object);
    return;
  }
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    broadphase->destroyProxy(proxy, dispatcher.get());
    object.setBroadphaseHandle(nullptr);
  }
}

bool WorldImpl::isDynamic(const BodyRecord* b) const {
  return b && b->rb && !b->kinematicInWorld;
}

bool WorldImpl::layersAndPairAllowed(const ColliderRecord& a, const ColliderRecord& b) const {
  if (!a.collider || !b.collider) return false;
  int la = a.collider->object().layer(), lb = b.collider->object().layer();
  if (la >= 0 && la < kLayerCount && !(layerMasks[la] & layerBit(lb))) return false;
  if (ignoredPairs.empty()) return true;
  auto key = a.id < b.id ? std::make_pair(a.id, b.id) : std::make_pair(b.id, a.id);
  return ignoredPairs.count(key) == 0;
}

ColliderRecord* WorldImpl::colliderOf(const btCollisionObject* object, int childIndex) const {
  auto* o = static_cast<const ObjectOwner*>(object->getUserPointer());
  if (!o) return nullptr;
  if (o->collider) return o->collider;
  if (!o->body || o->body->children.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(o->body->children.size()))
    return o->body->children[childIndex];
  return o->body->children.front();
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  auto* o0 = static_cast<const ObjectOwner*>(
      static_cast<btCollisionObject*>(proxy0->m_clientObject)->getUserPointer());
  auto* o1 = static_cast<const ObjectOwner*>(
      static_cast<btCollisionObject*>(proxy1->m_clientObject)->getUserPointer());
  if (!o0 || !o1) return false;
  if (o0->body && o0->body == o1->body) return false;  // parts of one body never meet
  // A parked body meets nothing; what is awake near it brings it back for the next step.
  BodyRecord* parked0 = !o0->collider && o0->body->parked ? o0->body : nullptr;
  BodyRecord* parked1 = !o1->collider && o1->body->parked ? o1->body : nullptr;
  if (parked0 || parked1) {
    if (parked0 && world_.wakesParked(*o1)) world_.queueUnpark(*parked0);
    if (parked1 && world_.wakesParked(*o0)) world_.queueUnpark(*parked1);
    return false;
  }
  // A body's compound object with no solid collider stands for nothing.
  if (!o0->collider && o0->body->solids.empty()) return false;
  if (!o1->collider && o1->body->solids.empty()) return false;
  RecordKind k0 = o0->collider ? o0->collider->kind : RecordKind::Solid;
  RecordKind k1 = o1->collider ? o1->collider->kind : RecordKind::Solid;
  if (k0 == RecordKind::Wheel || k1 == RecordKind::Wheel) {
    // Wheels meet trigger volumes only.
    const ObjectOwner* other = k0 == RecordKind::Wheel ? o1 : o0;
    const ObjectOwner* wheel = k0 == RecordKind::Wheel ? o0 : o1;
    if (!other->collider || other->collider->kind != RecordKind::Trigger) return false;
    return world_.layersAndPairAllowed(*wheel->collider, *other->collider);
  }
  if (k0 == RecordKind::Trigger || k1 == RecordKind::Trigger) {
    if (!o0->body && !o1->body) return false;  // two static colliders never report
  } else if (!world_.isDynamic(o0->body) && !world_.isDynamic(o1->body)) {
    return false;  // solids touch only when something can move
  }
  // Compound objects are filtered child by child during the narrow phase.
  if (o0->collider && o1->collider) return world_.layersAndPairAllowed(*o0->collider, *o1->collider);
  return true;
}

// ---------------------------------------------------------------- shapes

void WorldImpl::buildShape(ColliderRecord& r) {
  Collider& c = *r.collider;
  ColliderShape desc = c.shape();
  Vec3 scale = absScale(c.transform().lossyScale());
  r.shapeScale = scale;
  r.mesh.reset();
  r.innerShape.reset();
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0;
  auto meshFor = [&]() -> std::shared_ptr<const PhysicsMeshData> {
    std::shared_ptr<const PhysicsMeshData> mesh = desc.mesh;
    if (!mesh && meshProvider) mesh = meshProvider(c.object());
    if (!mesh) {
      engine.log().warning("mesh collider on '" + c.object().path() +
                           "' has no mesh: it collides with nothing");
      return nullptr;
    }
    std::string problem = mesh->validate();
    if (!problem.empty()) {
      engine.log().error("mesh collider on '" + c.object().path() + "': bad mesh (" + problem + ")");
      return nullptr;
    }
    if (mesh->triangleCount() == 0 || mesh->vertices.empty()) return nullptr;
    return mesh;
  };
  bool dynamicOwner = r.body && !r.body->rb->isKinematic();
  ColliderShape::Kind kind = desc.kind;
  if (kind == ColliderShape::Kind::TriangleMesh && dynamicOwner) {
    engine.log().warning("mesh collider on '" + c.object().path() +
                         "' is on a moving body: it collides as its convex hull");
    kind = ColliderShape::Kind::ConvexMesh;
  }
  switch (kind) {
    case ColliderShape::Kind::Box: {
      Vec3 half = bl::scale(desc.size, scale) * 0.5f;
      half = {std::max(std::fabs(half.x), 1e-3f), std::max(std::fabs(half.y), 1e-3f),
              std::max(std::fabs(half.z), 1e-3f)};
      auto box = std::make_unique<btBoxShape>(toBt(half));
      // Bullet keeps the margin inside a box; it must stay below the smallest half size.
      box->setMargin(std::min(0.04f, 0.2f * std::min(half.x, std::min(half.y, half.z))));
      volume = 8 * half.x * half.y * half.z;
      shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
    case ColliderShape::Kind::Wheel: {
      float radius = std::max(desc.radius * maxOf(scale), 1e-3f);
      shape = std::make_unique<btSphereShape>(radius);
      volume = 4.18879f * radius * radius * radius;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(desc.axis, 0, 2);
      float side = axis == 0   ? std::max(scale.y, scale.z)
                   : axis == 1 ? std::max(scale.x, scale.z)
                               : std::max(scale.x, scale.y);
      float radius = std::max(desc.radius * side, 1e-3f);
      float length = std::max(desc.height * scale[axis] - 2 * radius, 0.0f);
      if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius, length);
      else if (axis == 1)
        shape = std::make_unique<btCapsuleShape>(radius, length);
      else
        shape = std::make_unique<btCapsuleShapeZ>(radius, length);
      volume = 3.14159265f * radius * radius * length + 4.18879f * radius * radius * radius;
      break;
    }
    case ColliderShape::Kind::ConvexMesh: {
      auto mesh = meshFor();
      if (!mesh) {
        shape = std::make_unique<btEmptyShape>();
        break;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (Vec3 v : mesh->vertices) hull->addPoint(toBt(bl::scale(v, scale)), false);
      hull->recalcLocalAabb();
      hull->optimizeConvexHull();
      hull->setMargin(0.005f);
      btVector3 lo, hi;
      hull->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      volume = size.x() * size.y() * size.z();
      shape = std::move(hull);
      break;
    }
    case ColliderShape::Kind::TriangleMesh: {
      auto mesh = meshFor();
      if (!mesh) {
        shape = std::make_unique<btEmptyShape>();
        break;
      }
      std::shared_ptr<MeshSource> source = meshCache[mesh.get()].lock();
      if (!source || source->data != mesh) {
        source = std::make_shared<MeshSource>();
        source->data = mesh;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->triangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(mesh->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        source->array = std::make_unique<btTriangleIndexVertexArray>();
        source->array->addIndexedMesh(part, PHY_INTEGER);
        source->shape = std::make_unique<btBvhTriangleMeshShape>(source->array.get(), true);
        source->edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(source->shape.get(), source->edges.get());
        meshCache[mesh.get()] = source;
      }
      shape = std::make_unique<btScaledBvhTriangleMeshShape>(source->shape.get(), toBt(scale));
      r.mesh = source;
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      volume = std::max(size.x() * size.y() * size.z(), 1e-6f);
      break;
    }
  }
  shape->setUserPointer(&r);
  r.shape = std::move(shape);
  r.volume = std::max(volume, 1e-9f);
}

void WorldImpl::placeSingleObject(ColliderRecord& r) {
  if (!r.object) return;
  Transform& t = r.collider->transform();
  Vec3 position;
  Quat rotation = t.rotation();
  if (r.kind == RecordKind::Wheel) {
    auto& wheel = static_cast<WheelCollider&>(*r.collider);
    Quat unused;
    wheel.getWorldPose(position, unused);
  } else {
    position = t.transformPoint(r.collider->center());
  }
  r.object->setWorldTransform(toBt(position, rotation));
  r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
  if (!r.inWorld) return;
  if (r.body) {
    widenMovingBox(*r.object, r.body->body->getLinearVelocity());
    return;
  }
  // Awake before the broad phase looks, so that it brings back parked bodies it now meets.
  wakeStatic(r);
  world->updateSingleAabb(r.object.get());
}

// ---------------------------------------------------------------- attach and detach

BodyRecord* WorldImpl::nearestBody(const Object& object, const BodyRecord* skip) const {
  for (const Object* o = &object; o; o = o->parent()) {
    for (RigidBody* rb : o->getComponents<RigidBody>()) {
      BodyRecord* b = recordOf(*rb);
      if (b && b != skip && b->world == this) return b;
    }
  }
  return nullptr;
}

void WorldImpl::rememberAncestors(ColliderRecord& r) const {
  r.ancestors.clear();
  const Object* top = r.body && r.body->rb ? &r.body->rb->object() : nullptr;
  for (const Object* o = &r.collider->object(); o; o = o->parent()) {
    r.ancestors.push_back(o);
    if (o == top) break;
  }
}

bool WorldImpl::sameAncestors(const ColliderRecord& r) const {
  const Object* o = &r.collider->object();
  for (const Object* remembered : r.ancestors) {
    if (o != remembered) return false;
    o = o->parent();
  }
  // Past the body's object nothing matters; without a body the chain ran to the root.
  return r.body || !o;
}

void WorldImpl::attach(ColliderRecord& r) {
  r.body = nearestBody(r.collider->object());
  rememberAncestors(r);
  r.owner = {r.body, &r};
  r.seenVersion = r.collider->transform().version();
  structureDirty = true;
  switch (r.kind) {
    case RecordKind::Solid:
      if (r.body) {
        insertById(r.body->solids, &r);
        r.body->dirty = true;
        return;
      }
      buildShape(r);
      r.object = std::make_unique<btCollisionObject>();
      r.object->setCollisionShape(r.shape.get());
      r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
      r.object->setActivationState(ISLAND_SLEEPING);
      break;
    case RecordKind::Trigger:
      buildShape(r);
      r.object = std::make_unique<btCollisionObject>();
      r.object->setCollisionShape(r.shape.get());
      r.object->setCollisionFlags(
          btCollisionObject::CF_NO_CONTACT_RESPONSE |
          (r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
      // One on a body is always tested, also against sleeping bodies, so that stays and leaves
      // stay true. A static one sleeps between its moves (see wakeStatic).
      r.object->forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
      if (r.body) insertById(r.body->triggers, &r);
      break;
    case RecordKind::Wheel:
      if (!r.body) {
        engine.log().warning("wheel collider on '" + r.collider->object().path() +
                             "' has no rigid body above it: it does nothing");
        return;
      }
      buildShape(r);
      r.object = std::make_unique<btCollisionObject>();
      r.object->setCollisionShape(r.shape.get());
      r.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
      r.object->setActivationState(DISABLE_DEACTIVATION);
      insertById(r.body->wheels, &r);
      r.body->sprungDirty = true;
      break;
  }
  r.object->setUserPointer(&r.owner);
  placeSingleObject(r);
  if (r.kind == RecordKind::Trigger && !r.body) wakeStatic(r);
  insertObject(*r.object, r.body != nullptr);
  r.inWorld = true;
  // Bullet widens the box of what it updates by the contact threshold; do the same for
  // static triggers, which it never updates.
  if (r.kind == RecordKind::Trigger && !r.body) {
    world->updateSingleAabb(r.object.get());
    wakeStatic(r);
  }
}

void WorldImpl::wakeStatic(ColliderRecord& r) {
  if (!r.object || r.body || r.kind != RecordKind::Trigger) return;
  r.object->forceActivationState(ACTIVE_TAG);
  if (r.wokenSlot >= 0) return;
  r.wokenSlot = static_cast<int>(wokenStatics.size());
  wokenStatics.push_back(&r);
}

void WorldImpl::settleWokenStatics() {
  for (ColliderRecord* r : wokenStatics) {
    if (!r) continue;
    r->wokenSlot = -1;
    if (r->object) r->object->forceActivationState(ISLAND_SLEEPING);
  }
  wokenStatics.clear();
}

void WorldImpl::detach(ColliderRecord& r) {
  structureDirty = true;
  if (r.wokenSlot >= 0) {
    wokenStatics[r.wokenSlot] = nullptr;
    r.wokenSlot = -1;
  }
  if (r.object) {
    if (r.inWorld) removeObject(*r.object);
    r.inWorld = false;
    r.object.reset();
  }
  if (r.body) {
    BodyRecord& b = *r.body;
    if (r.kind == RecordKind::Solid) {
      eraseItem(b.solids, &r);
      // The compound still points at the shape until the body is rebuilt: rebuild now.
      b.dirty = true;
      rebuildBody(b);
    } else if (r.kind == RecordKind::Trigger) {
      eraseItem(b.triggers, &r);
    } else {
      eraseItem(b.wheels, &r);
      b.sprungDirty = true;
    }
  }
  r.body = nullptr;
  r.owner = {};
  r.shape.reset();
  r.innerShape.reset();
  r.mesh.reset();
}

ColliderRecord* WorldImpl::addCollider(Collider& c) {
  auto record = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *record;
  r.world = this;
  r.collider = &c;
  r.id = nextId++;
  r.kind = kindOf(c);
  r.index = colliders.size();
  colliders.push_back(std::move(record));
  c.record_ = &r;
  c.transform().watch(r);
  attach(r);
  return &r;
}

void WorldImpl::removeCollider(Collider& c) {
  ColliderRecord* r = c.record_;
  if (!r) return;
  std::vector<PendingEvent> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->second.a == r || it->second.b == r) {
      PendingEvent e;
      e.kind = EventKind::Exit;
      e.trigger = it->second.trigger;
      e.a = it->second.a->collider;
      e.b = it->second.b->collider;
      e.aBody = it->second.a->body ? it->second.a->body->rb : nullptr;
      e.bBody = it->second.b->body ? it->second.b->body->rb : nullptr;
      e.removal = true;
      exits.push_back(std::move(e));
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
    it = (it->first == r->id || it->second == r->id) ? ignoredPairs.erase(it) : std::next(it);
  }
  detach(*r);
  c.record_ = nullptr;
  if (r->movedSlot >= 0) movedColliders[r->movedSlot] = nullptr;
  // Constant time, so that unloading a city of colliders takes as long as loading it.
  size_t at = r->index;
  if (at + 1 != colliders.size()) {
    std::swap(colliders[at], colliders.back());
    colliders[at]->index = at;
  }
  colliders.pop_back();
  emit(std::move(exits));
}

void WorldImpl::colliderChanged(ColliderRecord& r) {
  RecordKind kind = kindOf(*r.collider);
  if (kind != r.kind) {
    // A trigger that becomes solid (or back) leaves everything it touched.
    Collider& c = *r.collider;
    removeCollider(c);
    if (c.isActiveAndEnabled()) addCollider(c);
    return;
  }
  if (r.kind == RecordKind::Solid && r.body) {
    r.body->dirty = true;
    structureDirty = true;
    return;
  }
  detach(r);
  attach(r);
}

BodyRecord* WorldImpl::addBody(RigidBody& rb) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& b = *record;
  b.world = this;
  b.rb = &rb;
  b.id = nextId++;
  b.owner = {&b, nullptr};
  b.placeholder = std::make_unique<btSphereShape>(0.05f);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.placeholder.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.owner);
  b.body->setLinearVelocity(toBt(rb.pendingVelocity_));
  b.body->setAngularVelocity(toBt(rb.pendingAngularVelocity_ * kDeg2Rad));
  bodies.push_back(std::move(record));
  rb.record_ = &b;
  rb.transform().watch(b);
  structureDirty = true;
  reassignSubtree(rb.object());
  return &b;
}

void WorldImpl::removeBody(RigidBody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  rb.pendingVelocity_ = fromBt(b->body->getLinearVelocity());
  rb.pendingAngularVelocity_ = fromBt(b->body->getAngularVelocity()) * kRad2Deg;
  removeBodyFromWorld(*b);
  // Its colliders go to the next body up, or become static.
  std::vector<ColliderRecord*> members = b->solids;
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  members.insert(members.end(), b->wheels.begin(), b->wheels.end());
  b->solids.clear();
  b->children.clear();
  rb.record_ = nullptr;
  for (ColliderRecord* r : members) {
    r->body = nullptr;  // already out of this body
    if (r->object) {
      if (r->inWorld) removeObject(*r->object);
      r->inWorld = false;
      r->object.reset();
    }
    r->shape.reset();
    if (!goingAway(*r->collider)) attach(*r);
  }
  if (b->movedSlot >= 0) movedBodies[b->movedSlot] = nullptr;
  bodies.erase(std::find_if(bodies.begin(), bodies.end(), [b](const auto& p) { return p.get() == b; }));
  structureDirty = true;
}

void WorldImpl::bodyChanged(BodyRecord& b) {
  b.dirty = true;
  b.sprungDirty = true;
  structureDirty = true;
}

void WorldImpl::reassignSubtree(Object& root) {
  for (Collider* c : root.getComponentsInChildren<Collider>(true)) {
    ColliderRecord* r = c->record_;
    if (!r || r->world != this) continue;
    if (nearestBody(c->object()) == r->body) continue;
    detach(*r);
    attach(*r);
  }
}

// ---------------------------------------------------------------- bodies

void WorldImpl::removeBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  if (b.parked) {
    removeObject(*b.body);  // only its widened box is left, in the broad phase
    b.parked = false;
  } else {
    world->removeRigidBody(b.body.get());
    removeLive(b);
  }
  if (b.unparkQueued) {
    std::erase(unparkQueue, &b);
    b.unparkQueued = false;
  }
  b.inWorld = false;
}

void WorldImpl::addBodyToWorld(BodyRecord& b) {
  RigidBody& rb = *b.rb;
  btRigidBody& body = *b.body;
  world->addRigidBody(&body);
  b.inWorld = true;
  addLive(b);
  body.setDamping(0, 0);  // drag is applied by the world, as 1 / (1 + drag * step)
  body.setSleepingThresholds(0.05f, 0.05f);
  // A kinematic body that code leaves where it is falls asleep like any other (and so does
  // what rests on it); moving it wakes it.
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  if (rb.useGravity() && !b.kinematicInWorld) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity);
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void WorldImpl::rebuildBody(BodyRecord& b) {
  RigidBody& rb = *b.rb;
  Transform& t = rb.transform();
  Vec3 origin = t.position();
  Quat rotation = t.rotation();
  Quat toLocal = inverse(rotation);
  btVector3 velocity = b.body->getLinearVelocity(), angular = b.body->getAngularVelocity();
  bool wasKinematic = b.kinematicInWorld;
  removeBodyFromWorld(b);
  b.kinematicInWorld = rb.isKinematic();

  float totalVolume = 0;
  Vec3 weighted;
  for (ColliderRecord* r : b.solids) {
    buildShape(*r);
    Transform& ct = r->collider->transform();
    r->localPosition = toLocal * (ct.transformPoint(r->collider->center()) - origin);
    r->localRotation = normalized(toLocal * ct.rotation());
    r->seenVersion = ct.version();
    totalVolume += r->volume;
    weighted += r->localPosition * r->volume;
  }
  Vec3 com =
      rb.automaticCenterOfMass_ ? (totalVolume > 0 ? weighted / totalVolume : Vec3{}) : rb.centerOfMass_;

  auto compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, static_cast<int>(b.solids.size()));
  b.children.clear();
  float mass = std::max(rb.mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  for (ColliderRecord* r : b.solids) {
    compound->addChildShape(toBt(r->localPosition - com, r->localRotation), r->shape.get());
    b.children.push_back(r);
    // Each collider's share of the mass by volume; its inertia about its own axes is turned
    // into the body's frame (diagonal kept) and moved to the centre of mass.
    float share = mass * r->volume / totalVolume;
    btVector3 own(0, 0, 0);
    if (r->shape->isConvex()) {
      r->shape->calculateLocalInertia(share, own);
    } else {
      // Triangle meshes (on kinematic bodies only) have no inertia of their own: use their box.
      btVector3 lo, hi;
      r->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 e = hi - lo;
      own = btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(),
                      e.x() * e.x() + e.y() * e.y()) *
            (share / 12);
    }
    btMatrix3x3 basis(toBt(r->localRotation));
    btVector3 d = toBt(r->localPosition - com);
    for (int i = 0; i < 3; ++i) {
      float turned = 0;
      for (int k = 0; k < 3; ++k) turned += basis[i][k] * basis[i][k] * own[k];
      float offset = d.length2() - d[i] * d[i];
      inertia[i] += turned + share * offset;
    }
  }
  if (b.solids.empty()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
  for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-4f * mass);

  btRigidBody& body = *b.body;
  body.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(b.placeholder.get())
                                          : compound.get());
  b.compound = std::move(compound);
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.kinematicInWorld) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(mass, inertia);
  }
  body.updateInertiaTensor();
  b.centerOfMass = com;
  body.setCenterOfMassTransform(toBt(origin + rotation * com, rotation));
  // Bullet takes a kinematic body's velocity from where it was at the last step: a body just
  // built starts here, not flying in from the origin.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  if (b.kinematicInWorld || wasKinematic) {
    // Switching between kinematic and dynamic starts at rest.
    velocity = btVector3(0, 0, 0);
    angular = btVector3(0, 0, 0);
  }
  body.setLinearVelocity(velocity);
  body.setAngularVelocity(angular);
  body.clearForces();
  addBodyToWorld(b);
  b.seenVersion = t.version();
  b.dirty = false;
  b.sprungDirty = true;
}

// ---------------------------------------------------------------- keeping up with transforms

void WorldImpl::flush() {
  // Colliders moved, scaled or re-parented by code. By index: the list may grow meanwhile.
  for (size_t i = 0; i < movedColliders.size(); ++i) {
    ColliderRecord* moved = movedColliders[i];
    if (!moved) continue;
    moved->movedSlot = -1;
    ColliderRecord& r = *moved;
    Transform& t = r.collider->transform();
    uint64_t version = t.version();
    if (version == r.seenVersion) continue;
    r.seenVersion = version;
    if (!sameAncestors(r)) {
      rememberAncestors(r);
      if (nearestBody(r.collider->object()) != r.body) {
        detach(r);
        attach(r);
        continue;
      }
    }
    Vec3 scale = absScale(t.lossyScale());
    bool rescaled = !approximately(scale, r.shapeScale, kPoseEpsilon);
    if (r.kind == RecordKind::Solid && r.body) {
      BodyRecord& b = *r.body;
      Transform& bt = b.rb->transform();
      Quat toLocal = inverse(bt.rotation());
      Vec3 localPosition = toLocal * (t.transformPoint(r.collider->center()) - bt.position());
      Quat localRotation = normalized(toLocal * t.rotation());
      if (rescaled || !approximately(localPosition, r.localPosition, 1e-5f) ||
          !approximately(localRotation, r.localRotation, 1e-5f)) {
        b.dirty = true;
        structureDirty = true;
      }
    } else if (rescaled && r.kind != RecordKind::Wheel) {
      detach(r);
      attach(r);
    } else if (r.kind != RecordKind::Wheel) {
      placeSingleObject(r);
    }
  }
  movedColliders.clear();
  // Every body marked for a rebuild marks the structure too: a town of bodies is not walked each step.
  if (structureDirty) {
    for (auto& record : bodies) {
      if (record->dirty) rebuildBody(*record);
    }
  }
  for (size_t i = 0; i < movedBodies.size(); ++i) {
    BodyRecord* moved = movedBodies[i];
    if (!moved) continue;
    moved->movedSlot = -1;
    BodyRecord& b = *moved;
    Transform& t = b.rb->transform();
    uint64_t version = t.version();
    if (version == b.seenVersion) continue;
    b.seenVersion = version;
    Vec3 position = t.position();
    Quat rotation = t.rotation();
    btTransform pose = toBt(position + rotation * b.centerOfMass, rotation);
    if (b.kinematicInWorld) {
      pendingKinematic(b, pose);
    } else {
      b.body->setCenterOfMassTransform(pose);
      wake(b);
    }
    // Those whose own move was handled above already stand where they belong.
    for (ColliderRecord* r : b.triggers) {
      const uint64_t triggerVersion = r->collider->transform().version();
      if (triggerVersion == r->seenVersion) continue;
      placeSingleObject(*r);
      r->seenVersion = triggerVersion;
    }
  }
  movedBodies.clear();
  unparkQueued();
  structureDirty = false;
  syncedFrame = engine.time().frameCount();
}

void WorldImpl::rebalanceStatics() {
  // Bullet moves resting proxies into its static tree one insert at a time and then
  // re-inserts a slice of that tree every step until all were; after a city is loaded
  // that is a poorly shaped tree, slow for every wheel ray, and seconds of busy steps.
  btDbvt& statics = broadphase->m_sets[1];
  // After an unload the next load counts from what is left.
  balancedStaticLeaves = std::min(balancedStaticLeaves, statics.m_leaves);
  if (statics.m_leaves < 2 * balancedStaticLeaves + 256) return;
  statics.optimizeTopDown(16);
  broadphase->m_fixedleft = 0;
  balancedStaticLeaves = statics.m_leaves;
}

void WorldImpl::pendingKinematic(BodyRecord& b, const btTransform& pose) {
  b.kinematicTarget = pose;
  b.hasKinematicTarget = true;
}

void WorldImpl::moveKinematicBodies(float dt) {
  for (BodyRecord* live : liveBodies) {
    BodyRecord& b = *live;
    if (!b.kinematicInWorld || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (!b.hasKinematicTarget) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // Left where it is, it sleeps like a resting body, and so may what rests on it.
      if (++b.stillSteps == kKinematicSleepSteps) body.forceActivationState(ISLAND_SLEEPING);
      continue;
    }
    b.stillSteps = 0;
    // Kinematic bodies get the velocity of their move, so that what they push is pushed right.
    const btTransform& from = body.getWorldTransform();
    const btTransform& to = b.kinematicTarget;
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, dt, linear, angular);
    body.activate(true);
    body.setCenterOfMassTransform(to);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    widenMovingBox(body, linear);
    b.hasKinematicTarget = false;
  }
}

void WorldImpl::writeBack() {
  for (BodyRecord* live : liveBodies) {
    BodyRecord& b = *live;
    if (b.kinematicInWorld || !b.inWorld || !b.body->isActive()) continue;
    const btTransform& pose = b.body->getCenterOfMassTransform();
    Quat rotation = normalized(fromBt(pose.getRotation()));
    Vec3 origin = fromBt(pose.getOrigin()) - rotation * b.centerOfMass;
    Transform& t = b.rb->transform();
    t.setPose(origin, rotation);
    b.seenVersion = t.version();
    widenMovingBox(*b.body, b.body->getLinearVelocity());
    for (ColliderRecord* r : b.solids) r->seenVersion = r->collider->transform().version();
    for (ColliderRecord* r : b.triggers) {
      placeSingleObject(*r);
      r->seenVersion = r->collider->transform().version();
    }
    for (ColliderRecord* r : b.wheels) {
      placeSingleObject(*r);
      r->seenVersion = r->collider->transform().version();
    }
  }
}

void WorldImpl::ensureSynced() {
  if (structureDirty || syncedFrame != engine.time().frameCount()) flush();
}

}  // namespace bl::physics_detail

namespace bl::physics_detail {

void WorldImpl::resetPairsOf(btCollisionObject* object) {
  if (!object || !object->getBroadphaseHandle()) return;
  // Re-adding is the one way to make the broad phase look at every overlap again.
  bool moving = object->getWorldArrayIndex() >= 0;
  auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
  const bool staticTrigger =
      !moving && owner && owner->collider && owner->collider->kind == RecordKind::Trigger;
  if (staticTrigger) wakeStatic(*owner->collider);
  removeObject(*object);
  insertObject(*object, moving);
  if (staticTrigger) world->updateSingleAabb(object);
}

}  // namespace bl::physics_detail
