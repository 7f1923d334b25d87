// Wheel colliders: the ground probe, suspension and tyre forces of every wheel,
// once per physics step, before the simulation step.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/wheel_edge.h"
#include "platform/physics/wheel_solver.h"

namespace bl::physics_detail {
namespace {

// The stiffest spring the step can follow: 0.7 rad of oscillation per step.
constexpr float kMaxStepPhase = 0.7f;
// m/s of travel the other way before a wheel's edge probe turns round, so that a wheel
// standing against a kerb keeps feeling it.
constexpr float kProbeTurnSpeed = 0.1f;

float effectiveMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
  btVector3 arm = rel.cross(dir);
  float inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
  return inverse > 0 ? 1 / inverse : 0;
}

WheelCollider& wheelOf(ColliderRecord& r) {
  return static_cast<WheelCollider&>(*r.collider);
}

}  // namespace

void WorldImpl::updateSprungMasses(BodyRecord& b) {
  b.sprungDirty = false;
  size_t n = b.wheels.size();
  if (n == 0) return;
  float mass = b.rb->mass();
  // Loads that balance the body at rest: m_i = a + bx x_i + bz z_i with the wheel
  // positions (x, z) around the centre of mass, the least-squares split.
  Transform& t = b.rb->transform();
  Quat toLocal = inverse(t.rotation());
  Vec3 com = t.position() + t.rotation() * b.centerOfMass;
  std::vector<Vec3> p(n);
  double s1 = 0, sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
  for (size_t i = 0; i < n; ++i) {
    WheelCollider& w = wheelOf(*b.wheels[i]);
    p[i] = toLocal * (w.transform().transformPoint(w.center()) - com);
    s1 += 1;
    sx += p[i].x;
    sz += p[i].z;
    sxx += p[i].x * p[i].x;
    sxz += p[i].x * p[i].z;
    szz += p[i].z * p[i].z;
  }
  // Solve [s1 sx sz; sx sxx sxz; sz sxz szz] [a bx bz] = [M 0 0].
  double m[3][3] = {{s1, sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  std::vector<double> shares(n, mass / static_cast<double>(n));
  if (std::fabs(det) > 1e-9) {
    double a = mass * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    double bx = -mass * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
    double bz = mass * (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
      shares[i] = std::max(0.0, a + bx * p[i].x + bz * p[i].z);
      total += shares[i];
    }
    if (total > 0) {
      for (double& s : shares) s *= mass / total;
    } else {
      shares.assign(n, mass / static_cast<double>(n));
    }
  }
  for (size_t i = 0; i < n; ++i) wheelOf(*b.wheels[i]).sprungMass_ = static_cast<float>(shares[i]);
}

namespace {

// What one wheel found this step, for the tyre solve.
struct Contact {
  ColliderRecord* record = nullptr;
  bool grounded = false;
  Vec3 point, normal, up, rolling, side;
  Vec3 lean;          // across the suspension axis, per newton of load: an edge's push back
  btVector3 arm;      // contact point from the centre of mass
  btVector3 tyreArm;  // where the tyre force acts, from the centre of mass
  Vec3 groundVelocity;
  float load = 0;
  float length = 0;
  float radius = 0;
  float inertia = 0;
  float massL = 0, massS = 0;
  ColliderRecord* ground = nullptr;
  Vec3 force;  // tyre force found so far
  TyreOutput out;
};

// The velocity change of a body pushed by `force` at `arm` for one step.
void push(const btRigidBody& body, btVector3& linear, btVector3& angular, const btVector3& force,
          const btVector3& arm, float dt) {
  linear += force * (body.getInvMass() * dt);
  angular += body.getInvInertiaTensorWorld() * arm.cross(force) * dt;
}

// Passes over a vehicle's wheels: each tyre answers what the others have done so far.
constexpr int kTyreIterations = 4;

// m around the wheels' suspension rays: room for the edge probes that stay near the tyres.
constexpr float kProbeAreaMargin = 0.3f;

struct ProbeBox {
  btVector3 lo, hi;
};

// The box of every wheel's suspension ray, from the top of its travel to below its tyre.
ProbeBox probeAreaOf(BodyRecord& b) {
  ProbeBox box{btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
               btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT)};
  float widest = 0;
  for (ColliderRecord* r : b.wheels) {
    WheelCollider& w = wheelOf(*r);
    Transform& t = w.transform();
    const float radius = std::max(w.radius, 1e-3f);
    const Vec3 top = t.transformPoint(w.center());
    const Vec3 bottom = top - t.rotation() * Vec3::up() * (std::max(w.suspensionDistance, 0.0f) + radius);
    for (const Vec3& p : {top, bottom}) {
      box.lo.setMin(toBt(p));
      box.hi.setMax(toBt(p));
    }
    widest = std::max(widest, radius);
  }
  const float margin = widest + kProbeAreaMargin;
  box.lo -= btVector3(margin, margin, margin);
  box.hi += btVector3(margin, margin, margin);
  return box;
}

}  // namespace

void WorldImpl::stepWheels(float dt) {
  std::vector<Contact> contacts;
  for (BodyRecord* live : liveBodies) {
    BodyRecord& b = *live;
    if (b.wheels.empty()) continue;
    btRigidBody& body = *b.body;
    bool kinematic = b.kinematicInWorld;
    // A vehicle whose driver changes something, or whose motor pushes, never sleeps;
    // one that sleeps stays asleep (and its wheels as they were) until then.
    bool wake = false;
    for (ColliderRecord* r : b.wheels) {
      WheelCollider& w = wheelOf(*r);
      wake = wake || w.motorTorque != w.lastMotor_ || w.brakeTorque != w.lastBrake_ ||
             w.steerAngle != w.lastSteer_ || std::fabs(w.motorTorque) > w.brakeTorque;
    }
    if (!kinematic) {
      if (wake) body.activate(true);
      if (!body.isActive()) continue;
    }
    if (b.sprungDirty) updateSprungMasses(b);
    btVector3 com = body.getCenterOfMassPosition();
    btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();
    Vec3 gravityNow = b.rb->useGravity() && !kinematic ? fromBt(gravity) : Vec3{};

    const ProbeBox area = probeAreaOf(b);
    enterProbeArea(area.lo, area.hi);

    // Probe the ground and load the springs.
    contacts.assign(b.wheels.size(), Contact{});
    btVector3 predictedLinear = linear + toBt(gravityNow) * dt, predictedAngular = angular;
    for (size_t i = 0; i < b.wheels.size(); ++i) {
      ColliderRecord* r = b.wheels[i];
      WheelCollider& w = wheelOf(*r);
      Contact& c = contacts[i];
      c.record = r;
      w.lastMotor_ = w.motorTorque;
      w.lastBrake_ = w.brakeTorque;
      w.lastSteer_ = w.steerAngle;
      Transform& t = w.transform();
      Quat rotation = t.rotation();
      Vec3 top = t.transformPoint(w.center());
      c.up = rotation * Vec3::up();
      Vec3 forward = rotation * (angleAxis(w.steerAngle, Vec3::up()) * Vec3::forward());
      c.radius = std::max(w.radius, 1e-3f);
      float travel = std::max(w.suspensionDistance, 0.0f);
      c.inertia = std::max(0.5f * w.mass * c.radius * c.radius, 1e-3f);
      RaycastHit hit;
      c.grounded =
          wheelRay(toBt(top), toBt(top - c.up * (travel + c.radius)), b, w.object().layer(), hit, &c.ground);
      if (!c.grounded) {
        c.length = travel;
        continue;
      }
      c.length = std::clamp(hit.distance - c.radius, 0.0f, travel);
      c.point = hit.point;
      c.normal = hit.normal;
      if (!kinematic) {
        const float travelSpeed = dot(fromBt(linear + angular.cross(toBt(hit.point) - com)), forward);
        if (travelSpeed > kProbeTurnSpeed) w.edgeProbeSign_ = 1;
        if (travelSpeed < -kProbeTurnSpeed) w.edgeProbeSign_ = -1;
        const WheelEdgeProbe probe{top, c.up, forward * w.edgeProbeSign_, hit.point, hit.normal, c.radius};
        WheelEdge edge;
        if (probeWheelEdge(*this, b, w.object().layer(), probe, w.edgeMemory_, edge) &&
            edge.length < hit.distance - c.radius) {
          c.length = std::clamp(edge.length, 0.0f, travel);
          c.point = edge.point;
          c.normal = normalized(c.up + edge.lean);
          c.lean = edge.lean;
          c.ground = edge.record;
        }
      }
      c.arm = toBt(c.point) - com;
      c.tyreArm = c.arm + toBt(c.up * w.forceAppPointDistance);
      if (c.ground->body && c.ground->body->inWorld) {
        const btRigidBody& gb = *c.ground->body->body;
        c.groundVelocity = fromBt(gb.getVelocityInLocalPoint(toBt(c.point) - gb.getCenterOfMassPosition()));
      }
      Vec3 velocity = fromBt(linear + angular.cross(c.arm)) - c.groundVelocity;
      float m = std::max(w.sprungMass_, 1e-3f);

      // Suspension: preloaded by the static weight so that the wheel rests at its target position.
      const SuspensionSpring& s = w.suspensionSpring;
      float stiffness = s.spring, damping = s.damper;
      if (s.frequency > 0) {
        float omega = 2 * kPi * s.frequency;
        stiffness = m * omega * omega;
        damping = 2 * s.dampingRatio * m * omega;
      }
      // An edge's push across the axis stiffens the suspension along the edge's normal by this much.
      const float leanGain = 1 + dot(c.lean, c.lean);
      stiffness = std::min(stiffness, m * (kMaxStepPhase / dt) * (kMaxStepPhase / dt) / leanGain);
      // Against an edge the wheel is lifted by moving into it, not only by the body moving down.
      float compressionSpeed = -dot(velocity, c.up + c.lean);
      float springForce = m * std::max(0.0f, -dot(gravityNow, c.up)) +
                          stiffness * (travel - c.length - s.targetPosition * travel);
      float limit = m * std::fabs(compressionSpeed) / (dt * leanGain);
      float damperForce = std::clamp(damping * compressionSpeed, -limit, limit);
      c.load = std::max(0.0f, springForce + damperForce);

      // Contact frame on the ground.
      c.rolling = normalized(forward - c.normal * dot(forward, c.normal));
      if (c.rolling == Vec3{}) c.rolling = normalized(cross(rotation * Vec3::right(), c.normal));
      c.side = cross(c.normal, c.rolling);
      if (!kinematic) {
        c.massL = effectiveMass(body, c.tyreArm, toBt(c.rolling));
        c.massS = effectiveMass(body, c.tyreArm, toBt(c.side));
        push(body, predictedLinear, predictedAngular, toBt((c.up + c.lean) * c.load), c.arm, dt);
      } else {
        c.massL = c.massS = m;
      }
    }

    // Tyres, solved together: each pass, every tyre works from the velocity the others leave.
    int passes = kinematic ? 1 : kTyreIterations;
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < contacts.size(); ++i) {
        Contact& c = contacts[i];
        if (!c.grounded) continue;
        WheelCollider& w = wheelOf(*c.record);
        btVector3 own = toBt(c.force);
        btVector3 freeLinear = predictedLinear, freeAngular = predictedAngular;
        if (!kinematic) push(body, freeLinear, freeAngular, -own, c.tyreArm, dt);
        Vec3 velocity = fromBt(freeLinear + freeAngular.cross(c.tyreArm)) - c.groundVelocity;
        TyreInput in;
        in.dt = dt;
        in.load = c.load;
        in.longitudinalSpeed = dot(velocity, c.rolling);
        in.lateralSpeed = dot(velocity, c.side);
        in.longitudinalMass = c.massL;
        in.lateralMass = c.massS;
        in.spin = w.spin_;
        in.inertia = c.inertia;
        in.radius = c.radius;
        in.motorTorque = w.motorTorque;
        in.brakeTorque = std::max(w.brakeTorque, 0.0f);
        in.rollingResistance = w.rollingResistance;
        in.dampingRate = w.wheelDampingRate;
        in.holdSpeed = w.holdSpeed;
        in.forward = &w.forwardFriction;
        in.sideways = &w.sidewaysFriction;
        in.holding = w.holding_;
        if (w.holding_) {
          in.anchorLongitudinal = dot(c.point - w.anchor_, c.rolling);
          in.anchorLateral = dot(c.point - w.anchor_, c.side);
        }
        c.out = solveTyre(in);
        if (kinematic) continue;
        Vec3 force = c.rolling * c.out.longitudinalForce + c.side * c.out.lateralForce;
        push(body, predictedLinear, predictedAngular, toBt(force) - own, c.tyreArm, dt);
        c.force = force;
      }
    }

    for (Contact& c : contacts) {
      WheelCollider& w = wheelOf(*c.record);
      if (!c.grounded) {
        w.grounded_ = false;
        w.holding_ = false;
        w.suspensionLength_ = c.length;
        w.spin_ = freeSpin(w.spin_, c.inertia, kinematic ? 0 : w.motorTorque, w.brakeTorque,
                           w.wheelDampingRate, dt);
        w.hitPoint_ = w.hitNormal_ = w.hitForward_ = w.hitSideways_ = Vec3{};
        w.hitForce_ = w.forwardSlip_ = w.sidewaysSlip_ = 0;
        w.hitCollider_ = nullptr;
      } else {
        if (kinematic) {
          w.spin_ = dot(fromBt(linear + angular.cross(c.arm)) - c.groundVelocity, c.rolling) / c.radius;
          w.holding_ = false;
        } else {
          Vec3 suspension = (c.up + c.lean) * c.load;
          body.applyForce(toBt(suspension), c.arm);
          body.applyForce(toBt(c.force), c.tyreArm);
          if (c.ground->body && c.ground->body->inWorld && !c.ground->body->kinematicInWorld) {
            btRigidBody& gb = *c.ground->body->body;
            gb.applyForce(toBt(-(suspension + c.force)), toBt(c.point) - gb.getCenterOfMassPosition());
            this->wake(*c.ground->body, false);
          }
          w.spin_ = c.out.spin;
          if (c.out.holding && !w.holding_) w.anchor_ = c.point;
          w.holding_ = c.out.holding;
        }
        w.grounded_ = true;
        w.suspensionLength_ = c.length;
        w.hitPoint_ = c.point;
        w.hitNormal_ = c.normal;
        w.hitForward_ = c.rolling;
        w.hitSideways_ = c.side;
        w.hitForce_ = c.load;
        w.forwardSlip_ = c.out.forwardSlip;
        w.sidewaysSlip_ = c.out.sidewaysSlip;
        w.hitCollider_ = c.ground->collider;
      }
      w.spinAngle_ = repeat(w.spinAngle_ + w.spin_ * dt * kRad2Deg, 360.0f);
      placeSingleObject(*c.record);
    }
  }
  leaveProbeArea();
}

}  // namespace bl::physics_detail
