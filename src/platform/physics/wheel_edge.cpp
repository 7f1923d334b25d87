#include "platform/physics/wheel_edge.h"

#include <cmath>

#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/raycast_hit.h"

namespace bl::physics_detail {
namespace {

// How far behind the face the top is looked for, so that the ray down misses the face itself.
constexpr float kTopInset = 0.02f;
// m the probe looks beyond the rim's reach, to be remembered as clear.
constexpr float kLookAhead = 1.5f;
// How far a wheel may leave the remembered line (m) and turn from it (cosine) and still trust it.
constexpr float kLineTolerance = 0.03f;
constexpr float kSameDirectionCos = 0.9994f;

bool stillClear(const WheelEdgeMemory& memory, Vec3 from, Vec3 dir, float reach) {
  if (memory.clear <= 0 || dot(dir, memory.dir) < kSameDirectionCos) return false;
  const Vec3 rel = from - memory.origin;
  const float along = dot(rel, memory.dir);
  return along >= 0 && along + reach <= memory.clear && length(rel - memory.dir * along) < kLineTolerance;
}

}  // namespace

bool edgeContact(const WheelEdgeProbe& probe, Vec3 edgePoint, Vec3 faceNormal, WheelEdge& edge) {
  // In the wheel's plane: how far ahead of the axle the edge lies, and how deep below the top.
  const Vec3 ahead = normalized(probe.rolling - probe.up * dot(probe.rolling, probe.up));
  const Vec3 rel = edgePoint - probe.up * kEdgeGive - probe.top;
  const float along = dot(rel, ahead), depth = -dot(rel, probe.up);
  const float r = probe.radius;
  if (along <= 0 || along >= r) return false;
  const float rise = std::sqrt(r * r - along * along);  // axle height above the edge when touching
  const float cosine = rise / r;
  if (cosine < kClimbableEdgeCos) return false;
  // The push across the axis is at right angles to the kerb, not along the wheel: a wheel meeting
  // a kerb at a slant is turned aside by it as much as it is held back.
  Vec3 across = faceNormal - probe.up * dot(faceNormal, probe.up);
  if (dot(across, ahead) > 0) across = -across;
  across = normalized(across);
  if (across == Vec3{}) return false;
  edge.point = edgePoint;
  edge.length = depth - rise;
  edge.lean = across * (along / rise);
  return true;
}

bool probeWheelEdge(WorldImpl& world, const BodyRecord& self, int layer, const WheelEdgeProbe& probe,
                    WheelEdgeMemory& memory, WheelEdge& edge) {
  const Vec3 dir = normalized(probe.rolling - probe.groundNormal * dot(probe.rolling, probe.groundNormal));
  if (dir == Vec3{}) return false;
  const Vec3 from = probe.groundPoint + probe.groundNormal * kEdgeProbeHeight;
  if (stillClear(memory, from, dir, probe.radius)) return false;
  const float reach = probe.radius + kLookAhead;
  RaycastHit face;
  ColliderRecord* faceRecord = nullptr;
  const bool hit = world.wheelRay(toBt(from), toBt(from + dir * reach), self, layer, face, &faceRecord);
  memory = {from, dir, hit ? face.distance : reach};
  if (!hit || face.distance >= probe.radius) return false;
  if (std::fabs(dot(face.normal, probe.groundNormal)) >= kSteepFaceCos) return false;
  // Down onto the top from the axle's height: a face taller than that is a wall (the ray starts
  // inside it and finds nothing).
  const Vec3 above = face.point + dir * kTopInset + probe.groundNormal * (probe.radius - kEdgeProbeHeight);
  RaycastHit top;
  ColliderRecord* topRecord = nullptr;
  const Vec3 below = face.point + dir * kTopInset;
  if (!world.wheelRay(toBt(above), toBt(below), self, layer, top, &topRecord)) return false;
  const Vec3 edgePoint = face.point + probe.groundNormal * dot(top.point - face.point, probe.groundNormal);
  if (!edgeContact(probe, edgePoint, face.normal, edge)) return false;
  edge.record = faceRecord;
  return true;
}

}  // namespace bl::physics_detail
