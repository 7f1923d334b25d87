// Sphere casts: a ball swept along a ray, for views and probes that need room
// around the line (a camera that must not clip into a wall).
#include <algorithm>

#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace bl {
namespace {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::fromBt;
using physics_detail::ObjectOwner;
using physics_detail::RecordKind;
using physics_detail::toBt;
using physics_detail::WorldImpl;

// An infinite cast ends here, as rays do.
constexpr float kWorldEdge = 10000.0f;

// The nearest accepted hit, filtered as ray queries are.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const WorldImpl& world, const RayQuery& query) : world_(world), query_(query) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return false;
    if (query_.ignoreBody && owner->body && owner->body->rb == query_.ignoreBody) return false;
    if (owner->collider) return accepts(*owner->collider);
    // A body's compound: its solid children are checked one by one as they are hit.
    return owner->body && !owner->body->solids.empty();
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Bullet reports a compound's child index as the triangle index of the hit.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    auto* owner = static_cast<const ObjectOwner*>(result.m_hitCollisionObject->getUserPointer());
    const bool meshInCompound =
        owner && !owner->collider && result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart != -1;
    ColliderRecord* r = world_.colliderOf(result.m_hitCollisionObject, meshInCompound ? -1 : child);
    if (!r || !accepts(*r) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    record = r;
    point = result.m_hitPointLocal;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  ColliderRecord* record = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};

 private:
  bool accepts(const ColliderRecord& r) const {
    if (r.kind == RecordKind::Trigger && !query_.hitTriggers) return false;
    if (r.kind == RecordKind::Wheel && !query_.hitWheels) return false;
    if (query_.ignoreBody && r.body && r.body->rb == query_.ignoreBody) return false;
    return (query_.layerMask & layerBit(r.collider->object().layer())) != 0;
  }

  const WorldImpl& world_;
  const RayQuery& query_;
};

}  // namespace

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              const RayQuery& query) {
  hit = {};
  const Vec3 dir = normalized(direction);
  const float length = std::min(query.maxDistance, kWorldEdge);
  if (dir == Vec3{} || !(length > 0) || !(radius > 0)) return false;
  WorldImpl& w = *impl_;
  w.ensureSynced();
  btSphereShape sphere(radius);
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(toBt(origin));
  to.setOrigin(toBt(origin + dir * length));
  SweepCallback callback(w, query);
  w.world->convexSweepTest(&sphere, from, to, callback);
  if (!callback.record) return false;
  hit.collider = callback.record->collider;
  hit.object = &callback.record->collider->object();
  hit.rigidBody = callback.record->body ? callback.record->body->rb : nullptr;
  hit.point = fromBt(callback.point);
  hit.normal = normalized(fromBt(callback.normal));
  // The distance the centre travelled to the touch, not the distance to the touching point.
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

}  // namespace bl
