// Parked sleepers: dynamic bodies asleep and touching nothing leave Bullet's
// world, which walks every body it holds several times a step, sleeping or not.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace bl::physics_detail {
namespace {

// How far around a parked body something awake brings it back: more than anything
// moves in one step (60 m/s at 60 steps a second), plus what the broad phase lets
// a moving box drift before it looks again.
constexpr float kParkMargin = 1.2f;  // m
// A sleeper kept in the world by something awake near is tried again this much later.
constexpr int64_t kParkRetrySteps = 30;

struct ParkBlockers : btBroadphaseAabbCallback {
  ParkBlockers(const WorldImpl& w, const BodyRecord& self) : world(w), self(self) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const ObjectOwner*>(
        static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!o || o->body == &self) return true;
    // What rests on something is as good as awake: a sleeping bus may drive off a hair away.
    blocked = world.wakesParked(*o) || (o->body && !o->body->parked && o->body->touchedStep >= world.steps);
    return !blocked;
  }
  const WorldImpl& world;
  const BodyRecord& self;
  bool blocked = false;
};

bool parkable(const BodyRecord& b) {
  return b.inWorld && !b.parked && !b.kinematicInWorld && !b.dirty && b.wheels.empty() &&
         b.triggers.empty() && !b.solids.empty() && b.body->getActivationState() == ISLAND_SLEEPING;
}

void widenedBox(const btRigidBody& body, btVector3& lo, btVector3& hi) {
  body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
  const btVector3 margin(kParkMargin, kParkMargin, kParkMargin);
  lo -= margin;
  hi += margin;
}

}  // namespace

void WorldImpl::wake(BodyRecord& b, bool force) {
  b.body->activate(force);
  if (b.parked) queueUnpark(b);
}

void WorldImpl::queueUnpark(BodyRecord& b) {
  if (!b.parked || b.unparkQueued) return;
  b.unparkQueued = true;
  unparkQueue.push_back(&b);
}

void WorldImpl::unparkQueued() {
  // By index: bringing one back may find another to bring back.
  for (size_t i = 0; i < unparkQueue.size(); ++i) {
    BodyRecord* b = unparkQueue[i];
    b->unparkQueued = false;
    if (b->parked) unpark(*b);
  }
  unparkQueue.clear();
}

bool WorldImpl::wakesParked(const ObjectOwner& o) const {
  if (o.collider) {
    // Static solids never wake anything; wheel spheres meet triggers only.
    if (o.collider->kind != RecordKind::Trigger) return false;
    if (o.body) return !o.body->parked && o.body->body->isActive();
    return o.collider->object && o.collider->object->isActive();
  }
  return o.body && !o.body->parked && o.body->body->isActive();
}

void WorldImpl::parkSleepers() {
  std::vector<BodyRecord*> sleepers;
  for (BodyRecord* b : liveBodies) {
    if (b->touchedStep < steps && steps >= b->parkAgainStep && parkable(*b)) sleepers.push_back(b);
  }
  for (BodyRecord* b : sleepers) {
    btVector3 lo, hi;
    widenedBox(*b->body, lo, hi);
    ParkBlockers blockers(*this, *b);
    broadphase->aabbTest(lo, hi, blockers);
    if (blockers.blocked) {
      b->parkAgainStep = steps + kParkRetrySteps;
      continue;
    }
    park(*b);
  }
}

void WorldImpl::park(BodyRecord& b) {
  btRigidBody& body = *b.body;
  world->removeRigidBody(&body);
  removeLive(b);
  b.parked = true;
  btVector3 lo, hi;
  widenedBox(body, lo, hi);
  constexpr int kAll = btBroadphaseProxy::AllFilter;
  // The broad phase meets the new box at once; the overlap filter keeps it out of
  // every pair and brings it back for anything awake.
  body.setBroadphaseHandle(broadphase->createProxy(lo, hi, body.getCollisionShape()->getShapeType(), &body,
                                                   kAll, kAll, dispatcher.get()));
}

void WorldImpl::unpark(BodyRecord& b) {
  btRigidBody& body = *b.body;
  if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    broadphase->destroyProxy(proxy, dispatcher.get());
    body.setBroadphaseHandle(nullptr);
  }
  b.parked = false;
  // Back as it left: asleep, with its sleep timer, unless code woke it meanwhile.
  world->addRigidBody(&body);
  addLive(b);
}

void WorldImpl::addLive(BodyRecord& b) {
  auto at = std::lower_bound(liveBodies.begin(), liveBodies.end(), &b,
                             [](const BodyRecord* x, const BodyRecord* y) { return x->id < y->id; });
  if (at == liveBodies.end() || *at != &b) liveBodies.insert(at, &b);
}

void WorldImpl::removeLive(BodyRecord& b) {
  auto at = std::lower_bound(liveBodies.begin(), liveBodies.end(), &b,
                             [](const BodyRecord* x, const BodyRecord* y) { return x->id < y->id; });
  if (at != liveBodies.end() && *at == &b) liveBodies.erase(at);
}

}  // namespace bl::physics_detail
