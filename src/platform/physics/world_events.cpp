// Contacts after each step, turned into enter, stay and leave events.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"

namespace bl::physics_detail {
namespace {

// Solid contacts count from this gap on (Bullet keeps points a little apart too).
constexpr float kTouchDistance = 0.01f;
// Once a pair holds this many points, further ones are dropped in the order Bullet lists them, not
// by depth.
constexpr size_t kMaxContactsPerPair = 16;

// Velocity of the body's material at a world point, v + w x r. It takes the velocities stored
// before the step, because the solver has already changed the current ones by the time contacts
// are read. A missing body, or one out of the world, counts as standing still. Example: at rest
// but turning 2 rad/s about y, a point 0.5 m along x moves at (0, 0, -1) m/s.
btVector3 velocityAt(const BodyRecord* b, const btVector3& point) {
  if (!b || !b->inWorld) return btVector3(0, 0, 0);
  btVector3 rel = point - b->body->getCenterOfMassPosition();
  return b->preStepVelocity + b->preStepAngularVelocity.cross(rel);
}

// The state's record pointers must still be alive here. That holds because removeCollider erases a
// leaving collider's pairs from the map before its record is freed. An Exit carries no contacts or
// velocity: its state is the last step's, and those points no longer exist.
PendingEvent makeEvent(EventKind kind, const PairState& state) {
  PendingEvent e;
  e.kind = kind;
  e.trigger = state.trigger;
  e.a = state.a->collider;
  e.b = state.b->collider;
  e.aBody = state.a->body ? state.a->body->rb : nullptr;
  e.bBody = state.b->body ? state.b->body->rb : nullptr;
  if (kind != EventKind::Exit) {
    e.contacts = state.contacts;
    e.relativeVelocity = state.relativeVelocity;
  }
  return e;
}

// The collision may be null for trigger events only; the solid branch dereferences it unchecked.
void callHook(Component& c, const PendingEvent& e, Collider& other, const Collision* collision) {
  if (e.trigger) {
    switch (e.kind) {
      case EventKind::Enter:
        c.onTriggerEnter(other);
        break;
      case EventKind::Stay:
        c.onTriggerStay(other);
        break;
      case EventKind::Exit:
        c.onTriggerExit(other);
        break;
    }
    return;
  }
  switch (e.kind) {
    case EventKind::Enter:
      c.onCollisionEnter(*collision);
      break;
    case EventKind::Stay:
      c.onCollisionStay(*collision);
      break;
    case EventKind::Exit:
      c.onCollisionExit(*collision);
      break;
  }
}

uint16_t momentOf(const PendingEvent& e) {
  switch (e.kind) {
    case EventKind::Enter:
      return e.trigger ? kTriggerEnter : kCollisionEnter;
    case EventKind::Stay:
      return e.trigger ? kTriggerStay : kCollisionStay;
    case EventKind::Exit:
      break;
  }
  return e.trigger ? kTriggerExit : kCollisionExit;
}

// A cheap test made before anything is allocated or copied. An object being destroyed takes no
// events.
bool anyTakes(const Object* receiver, uint16_t moment) {
  if (!receiver || receiver->isDestroying()) return false;
  for (const auto& c : receiver->components()) {
    if (c->callMoments() & moment) return true;
  }
  return false;
}

// One side of an event: the components of the collider's object, then of its body's object.
// Most events, stays above all, have no taker: they cost no more than a look at the components.
void deliverSide(Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody,
                 const PendingEvent& e, bool flip) {
  Object* receivers[2] = {&self.object(), selfBody ? &selfBody->object() : nullptr};
  // A collider on the same object as its rigid body must not get the event twice.
  if (receivers[1] == receivers[0]) receivers[1] = nullptr;
  const uint16_t moment = momentOf(e);
  Collision collision;
  bool collisionMade = false;
  // A hook may destroy the other collider, so this reference is checked again before each call.
  Ref<Collider> otherRef(other);
  for (Object* receiver : receivers) {
    if (!anyTakes(receiver, moment)) continue;
    // Built for the first receiver that wants it, then shared with the second, so the contact list
    // is copied once per side at most.
    if (!e.trigger && !collisionMade) {
      collisionMade = true;
      collision.collider = &other;
      collision.object = &other.object();
      collision.rigidBody = otherBody;
      collision.thisCollider = &self;
      collision.contacts = e.contacts;
      for (ContactPoint& p : collision.contacts) {
        // Stored normals point from b towards a. Turned round for b's side, they point towards the
        // receiving collider on both sides; the relative velocity is likewise the other's minus
        // the receiver's own on both.
        if (flip) p.normal = -p.normal;
        p.thisCollider = &self;
        p.otherCollider = &other;
      }
      collision.relativeVelocity = flip ? -e.relativeVelocity : e.relativeVelocity;
    }
    // Hooks may add or remove components, which would upset a walk over the live list, so the
    // takers are gathered first. Each is checked again before its call, as an earlier hook may
    // have removed or disabled it.
    std::vector<Ref<Component>> components;
    for (const auto& c : receiver->components()) {
      if (c->callMoments() & moment) components.emplace_back(c.get());
    }
    for (const Ref<Component>& c : components) {
      if (!otherRef) return;
      if (c && c->isActiveAndEnabled()) callHook(*c, e, other, e.trigger ? nullptr : &collision);
    }
  }
}

}  // namespace

// Gathers this step's touching pairs in a map sorted by ids, then compares it with the last step's
// map to find what began, went on or ended.
void WorldImpl::collectAndDispatch() {
  std::map<PairKey, PairState> now;
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRecord* c0 = colliderOf(o0, pt.m_index0);
      ColliderRecord* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->kind != RecordKind::Solid || c1->kind != RecordKind::Solid;
      // Triggers need real overlap, solids may be slightly apart: a gap of 0.005 m is a contact
      // between solids but nothing to a trigger.
      if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      // The smaller id goes first, so a pair has the same key whichever way round Bullet lists its
      // bodies. Otherwise a swap would look like a leave and an enter.
      bool flip = c0->id > c1->id;
      ColliderRecord* a = flip ? c1 : c0;
      ColliderRecord* b = flip ? c0 : c1;
      auto [it, inserted] = now.try_emplace(PairKey{a->id, b->id});
      PairState& state = it->second;
      if (inserted) {
        state.a = a;
        state.b = b;
        state.trigger = trigger;
        // Only what touches nothing may be parked.
        for (ColliderRecord* r : {a, b}) {
          // parkSleepers passes over bodies whose touchedStep is the current step.
          if (r->body) r->body->touchedStep = steps;
        }
      }
      if (trigger || state.contacts.size() >= kMaxContactsPerPair) continue;
      btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      btVector3 normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      // Taken at the first contact only and kept for the whole pair.
      if (state.contacts.empty()) {
        state.relativeVelocity = fromBt(velocityAt(b->body, point) - velocityAt(a->body, point));
      }
      state.contacts.push_back({fromBt(point), fromBt(normal), pt.getDistance(), nullptr, nullptr});
    }
  }

  std::vector<PendingEvent> events;
  auto before = pairs.begin();
  auto after = now.begin();
  // Both maps are sorted by key, so one merge pass is enough. Example: before {1-2, 1-5} and now
  // {1-5, 3-4} gives Exit 1-2, Stay 1-5, Enter 3-4.
  while (before != pairs.end() || after != now.end()) {
    if (after == now.end() || (before != pairs.end() && before->first < after->first)) {
      events.push_back(makeEvent(EventKind::Exit, before->second));
      ++before;
    } else if (before == pairs.end() || after->first < before->first) {
      events.push_back(makeEvent(EventKind::Enter, after->second));
      ++after;
    } else {
      events.push_back(makeEvent(EventKind::Stay, after->second));
      ++before;
      ++after;
    }
  }
  // Must come before the events go out: a handler that removes a collider makes removeCollider
  // search this map for the leaves to send.
  pairs = std::move(now);
  emit(std::move(events));
}

void WorldImpl::emit(std::vector<PendingEvent> events) {
  if (events.empty()) return;
  queue.insert(queue.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
  // A nested call only appends; the outer loop below delivers its events after those already
  // waiting.
  if (dispatching) return;
  // Handlers may switch colliders off; their leave events join the end of this queue.
  dispatching = true;
  for (size_t i = 0; i < queue.size(); ++i) {
    // Copied, and walked by index, because a handler can make the queue grow and move its
    // elements.
    PendingEvent e = queue[i];
    deliver(e);
  }
  queue.clear();
  dispatching = false;
}

// Tells a's side first, then b's. Removal events skip the record check, since removeCollider has
// cleared the collider's record before it sends them.
void WorldImpl::deliver(const PendingEvent& e) {
  Collider* a = e.a.get();
  Collider* b = e.b.get();
  if (!a || !b) return;
  // An event of colliders that have left since it was made is void (their leave is on its way).
  if (!e.removal && (!recordOf(*a) || !recordOf(*b))) return;
  deliverSide(*a, e.aBody.get(), *b, e.bBody.get(), e, false);
  // Read again from the references, as the handlers of the first side may have destroyed either
  // collider.
  if (e.b && e.a) deliverSide(*b, e.bBody.get(), *a, e.aBody.get(), e, true);
}

}  // namespace bl::physics_detail
