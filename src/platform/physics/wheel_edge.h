#pragma once
// Private: the step edges a wheel runs into. The suspension ray only sees the
// ground straight below the axle, so a kerb would be climbed the moment the
// axle passed over it. A short probe along the rolling direction, a few
// centimetres above the ground, finds a steep face ahead; a ray down just
// behind that face finds its top. The rim of the wheel (a disc in its rolling
// plane) touches the top edge before the axle gets there, and the edge pushes
// the wheel up and back: the suspension carries the upward part, the wheel's
// mounting the part across it ("lean"), so that a kerb resists a slow, weak
// push and gives a jolt when taken fast.
#include "platform/math/vec.h"

namespace bl::physics_detail {

class WorldImpl;
struct BodyRecord;
struct ColliderRecord;

// A wheel's edge contact: where the rim touches, and how it loads the wheel.
struct WheelEdge {
  Vec3 point;        // on the edge, world
  Vec3 lean;         // across the suspension axis: force on the wheel per newton of suspension load
  float length = 0;  // m, suspension length at which the rim just touches the edge (may be < 0)
  ColliderRecord* record = nullptr;
};

// The wheel's geometry for one step, in world space.
struct WheelEdgeProbe {
  Vec3 top;          // top of the suspension
  Vec3 up;           // suspension axis, towards the body
  Vec3 rolling;      // direction the wheel is heading in (forward or back), on the ground
  Vec3 groundPoint;  // where the suspension ray met the ground
  Vec3 groundNormal;
  float radius = 0.5f;
};

// What the last probe saw: the way ahead was free of steps for `clear` metres along `dir` from
// `origin`. A wheel that has stayed on that line needs no new probe until the end is in reach, so
// a straight run casts a probe every few steps, not every step.
struct WheelEdgeMemory {
  Vec3 origin, dir;
  float clear = 0;
};

// Probe height above the ground: lower steps (seams, paint) are rolled over as before.
inline constexpr float kEdgeProbeHeight = 0.04f;
// Faces steeper than this against the ground (cosine of the angle between normals) count as steps.
inline constexpr float kSteepFaceCos = 0.5f;
// Edges this close to the axle's height are walls for the body's colliders, not steps to climb.
inline constexpr float kClimbableEdgeCos = 0.45f;
// m: a tyre wraps round a kerb's (rounded) edge, so the rim meets it as if it were this much lower.
inline constexpr float kEdgeGive = 0.04f;

// The rim against an edge: the edge's point, the horizontal normal of its face (towards the wheel)
// and the probe geometry give the touching length and the lean. False when the rim cannot reach it.
bool edgeContact(const WheelEdgeProbe& probe, Vec3 edgePoint, Vec3 faceNormal, WheelEdge& edge);

// Looks for an edge ahead of the wheel, filtered as the suspension ray is; skipped while `memory`
// shows the way clear.
bool probeWheelEdge(WorldImpl& world, const BodyRecord& self, int layer, const WheelEdgeProbe& probe,
                    WheelEdgeMemory& memory, WheelEdge& edge);

}  // namespace bl::physics_detail
