// Ray casts against the world.
#include <algorithm>
#include <map>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/ray_shapes.h"
#include "platform/physics/rigid_body.h"

namespace bl::physics_detail {
namespace {

// An infinite ray ends here: far beyond any level, near enough for float precision.
constexpr float kWorldEdge = 10000.0f;

// One hit: fraction runs from 0 at the ray's start to 1 at its end, and the normal is in world
// space.
struct Found {
  ColliderRecord* record;
  float fraction;
  btVector3 normal;
};

// Ray filtering shared by queries and wheel probes. Boxes, spheres and capsules are
// tested here exactly (and skipped by Bullet); meshes and hulls go through Bullet.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const WorldImpl& world, const btVector3& from, const btVector3& to, bool all)
      : world_(world), from_(from), to_(to), all_(all) {}

  // Does work besides filtering: primitives are tested and recorded right here, and false then
  // tells Bullet to leave the object alone. True hands the object to Bullet, whose hits come back
  // through addSingleResult.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner || !acceptsOwner(*owner)) return false;
    if (owner->collider) {
      if (!accepts(*owner->collider)) return false;
      return !testPrimitive(*owner->collider, *object->getCollisionShape(), object->getWorldTransform());
    }
    const btCollisionShape* shape = object->getCollisionShape();
    // A body without solid colliders carries a placeholder sphere instead of a compound; rays must
    // not hit it.
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const BodyRecord& body = *owner->body;
    // One mesh or hull child sends the whole body to Bullet. This has to be settled before any
    // child is tested here, or the primitives would be recorded twice.
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      int type = compound->getChildShape(i)->getShapeType();
      if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
        return true;  // Bullet tests the whole body
      }
    }
    // children and the compound's child shapes are filled in the same order by rebuildBody, so one
    // index serves both.
    for (int i = 0; i < compound->getNumChildShapes() && i < static_cast<int>(body.children.size()); ++i) {
      ColliderRecord* r = body.children[i];
      if (accepts(*r)) {
        testPrimitive(*r, *compound->getChildShape(i),
                      object->getWorldTransform() * compound->getChildTransform(i));
      }
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex and leaves m_shapePart at
    // -1. For a collider with its own object the index does not matter, since colliderOf returns
    // that collider at once.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    auto* owner = static_cast<const ObjectOwner*>(result.m_collisionObject->getUserPointer());
    if (owner && !owner->collider && result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart != -1) {
      child = -1;  // a triangle inside a compound's mesh child: the child is not known
    }
    ColliderRecord* r = world_.colliderOf(result.m_collisionObject, child);
    // Returning the fraction unchanged keeps a filtered hit from shortening the ray, so colliders
    // behind it can still be found.
    if (!r || !accepts(*r)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    offer(r, result.m_hitFraction, normal);
    return m_closestHitFraction;
  }

  mutable std::vector<Found> found;  // the nearest first when not collecting all

 protected:
  virtual bool acceptsOwner(const ObjectOwner& owner) const = 0;
  virtual bool accepts(const ColliderRecord& r) const = 0;

 private:
  // The result says whether the shape was handled here, not whether it was hit: a sphere the ray
  // misses returns true, a hull returns false.
  bool testPrimitive(ColliderRecord& r, const btCollisionShape& shape, const btTransform& pose) const {
    bool hit = false;
    float fraction = 0;
    btVector3 normal;
    if (!rayPrimitive(shape, pose, from_, to_, hit, fraction, normal)) return false;
    if (hit) offer(&r, fraction, normal);
    return true;
  }
  // When collecting all, every hit is kept and the ray keeps its full length. Otherwise one entry
  // remains: after a hit at 0.6, one at 0.4 replaces it, and a second at 0.4 is dropped because a
  // tie keeps the first.
  void offer(ColliderRecord* r, float fraction, const btVector3& normal) const {
    if (all_) {
      found.push_back({r, fraction, normal});
      return;
    }
    if (!found.empty() && fraction >= found.front().fraction) return;
    found.assign(1, {r, fraction, normal});
    // Bullet prunes what lies beyond the nearest hit so far.
    const_cast<RayCallback*>(this)->m_closestHitFraction = fraction;
  }

  const WorldImpl& world_;
  btVector3 from_, to_;
  bool all_;
};

class QueryCallback : public RayCallback {
 public:
  QueryCallback(const WorldImpl& world, const RayQuery& query, const btVector3& from, const btVector3& to,
                bool all)
      : RayCallback(world, from, to, all), query_(query) {}

 protected:
  bool acceptsOwner(const ObjectOwner& owner) const override {
    // Triggers and wheels of the ignored body are left out too, as their owners name the same
    // body.
    if (query_.ignoreBody && owner.body && owner.body->rb == query_.ignoreBody) return false;
    return owner.collider || !owner.body->solids.empty();
  }
  bool accepts(const ColliderRecord& r) const override {
    if (r.kind == RecordKind::Trigger && !query_.hitTriggers) return false;
    if (r.kind == RecordKind::Wheel && !query_.hitWheels) return false;
    return (query_.layerMask & layerBit(r.collider->object().layer())) != 0;
  }

 private:
  // Held by reference, so the query must outlive the callback.
  const RayQuery& query_;
};

// The wheel's probe: solid colliders only, never its own body, by the wheel's collision layers.
class WheelRayCallback : public RayCallback {
 public:
  WheelRayCallback(const WorldImpl& world, const BodyRecord& self, uint32_t mask, const btVector3& from,
                   const btVector3& to)
      : RayCallback(world, from, to, false), self_(self), mask_(mask) {}

 protected:
  bool acceptsOwner(const ObjectOwner& owner) const override {
    // A static collider has a null body and so passes the first test.
    return owner.body != &self_ && (owner.collider || !owner.body->solids.empty());
  }
  bool accepts(const ColliderRecord& r) const override {
    return r.kind == RecordKind::Solid && (mask_ & layerBit(r.collider->object().layer())) != 0;
  }

 private:
  const BodyRecord& self_;
  uint32_t mask_;
};

// The length must be that of the segment from..to, since the fraction is turned into metres with
// it: 0.25 of a 40 m ray is 10 m.
RaycastHit makeHit(const Found& f, const btVector3& from, const btVector3& to, float length) {
  RaycastHit hit;
  hit.collider = f.record->collider;
  hit.object = &f.record->collider->object();
  hit.rigidBody = f.record->body ? f.record->body->rb : nullptr;
  hit.point = fromBt(from.lerp(to, f.fraction));
  hit.normal = normalized(fromBt(f.normal));
  hit.distance = f.fraction * length;
  return hit;
}

}  // namespace

// Nearest hit only. The result is cleared first, so on a miss it is empty rather than stale.
bool WorldImpl::raycast(Vec3 origin, Vec3 direction, const RayQuery& query, RaycastHit& hit) {
  hit = {};
  Vec3 dir = normalized(direction);
  float length = std::min(query.maxDistance, kWorldEdge);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (dir == Vec3{} || !(length > 0)) return false;
  // Transforms changed by code must reach Bullet's objects before the ray is cast, or it would
  // meet them where they used to be.
  ensureSynced();
  btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  QueryCallback callback(*this, query, from, to, false);
  world->rayTest(from, to, callback);
  if (callback.found.empty()) return false;
  hit = makeHit(callback.found.front(), from, to, length);
  return true;
}

std::vector<RaycastHit> WorldImpl::raycastAll(Vec3 origin, Vec3 direction, const RayQuery& query) {
  std::vector<RaycastHit> hits;
  Vec3 dir = normalized(direction);
  float length = std::min(query.maxDistance, kWorldEdge);
  if (dir == Vec3{} || !(length > 0)) return hits;
  ensureSynced();
  btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  QueryCallback callback(*this, query, from, to, true);
  world->rayTest(from, to, callback);
  // One hit per collider, the nearest.
  std::map<uint64_t, const Found*> nearest;
  for (const Found& f : callback.found) {
    // A mesh can be hit through several triangles; only the closest hit counts. The pointers stay
    // valid because found no longer grows.
    auto [it, inserted] = nearest.try_emplace(f.record->id, &f);
    if (!inserted && f.fraction < it->second->fraction) it->second = &f;
  }
  std::vector<const Found*> order;
  for (const auto& [id, f] : nearest) order.push_back(f);
  // The map yields colliders by id and the sort is stable, so equal distances come out in id
  // order.
  std::stable_sort(order.begin(), order.end(),
                   [](const Found* x, const Found* y) { return x->fraction < y->fraction; });
  for (const Found* f : order) hits.push_back(makeHit(*f, from, to, length));
  return hits;
}

namespace {

class ProbeAreaCollector : public btBroadphaseAabbCallback {
 public:
  explicit ProbeAreaCollector(std::vector<btCollisionObject*>& objects) : objects_(objects) {}
  bool process(const btBroadphaseProxy* proxy) override {
    objects_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    // True keeps the search going; false would end it at the first object.
    return true;
  }

 private:
  std::vector<btCollisionObject*>& objects_;
};

bool insideBox(const btVector3& p, const btVector3& lo, const btVector3& hi) {
  return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() && p.y() <= hi.y() &&
         p.z() <= hi.z();
}

// What btCollisionWorld::rayTest does with each object the broad phase finds along the ray,
// over the objects of the probe area instead.
void rayTestObjects(const std::vector<btCollisionObject*>& objects, const btVector3& from,
                    const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
  btVector3 direction = (to - from).normalized();
  // An axis the ray does not move along gets a huge inverse instead of a division by zero.
  btVector3 inverse(direction.x() == 0 ? BT_LARGE_FLOAT : 1 / direction.x(),
                    direction.y() == 0 ? BT_LARGE_FLOAT : 1 / direction.y(),
                    direction.z() == 0 ? BT_LARGE_FLOAT : 1 / direction.z());
  // Tells the box test which of the two bounds the ray meets first on each axis.
  unsigned int signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
  const btScalar length = direction.dot(to - from);
  const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
  for (btCollisionObject* object : objects) {
    // A hit at the very start cannot be beaten, so the remaining objects are skipped.
    if (callback.m_closestHitFraction == btScalar(0)) return;
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    // An object may have lost its broad-phase proxy since the area was collected.
    if (!proxy || !proxy->leaf) continue;
    btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar entry = 0;
    // A cheap rejection against the box in the broad phase, which can be wider than the shape
    // itself.
    if (!btRayAabb2(from, inverse, signs, bounds, entry, 0, length)) continue;
    // Called before rayTestSingle because it settles boxes, spheres and capsules itself; only
    // meshes, hulls and bodies containing them go on.
    if (!callback.needsCollision(proxy)) continue;
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }
}

}  // namespace

// Collects once what a group of nearby wheel rays could meet, so that each ray need not walk the
// broad-phase tree. The list is a snapshot of raw pointers: objects inserted later are missing
// from it, and a new call replaces it.
void WorldImpl::enterProbeArea(const btVector3& lo, const btVector3& hi) {
  probeAreaLo = lo;
  probeAreaHi = hi;
  probeAreaObjects.clear();
  ProbeAreaCollector collector(probeAreaObjects);
  broadphase->aabbTest(lo, hi, collector);
  probeAreaActive = true;
}

// Does not sync transforms, unlike raycast, and leaves hit and hitRecord untouched when it returns
// false.
bool WorldImpl::wheelRay(const btVector3& from, const btVector3& to, const BodyRecord& self, int layer,
                         RaycastHit& hit, ColliderRecord** hitRecord) {
  // A layer out of range collides with all layers rather than indexing outside the mask table.
  uint32_t mask = layer >= 0 && layer < kLayerCount ? layerMasks[layer] : kAllLayers;
  WheelRayCallback callback(*this, self, mask, from, to);
  // With both ends inside the box the whole segment is inside, so whatever it can meet overlapped
  // the area and is in the list. A ray that sticks out takes the full test.
  if (probeAreaActive && insideBox(from, probeAreaLo, probeAreaHi) &&
      insideBox(to, probeAreaLo, probeAreaHi)) {
    rayTestObjects(probeAreaObjects, from, to, callback);
  } else {
    world->rayTest(from, to, callback);
  }
  if (callback.found.empty()) return false;
  hit = makeHit(callback.found.front(), from, to, (to - from).length());
  *hitRecord = callback.found.front().record;
  return true;
}

}  // namespace bl::physics_detail
