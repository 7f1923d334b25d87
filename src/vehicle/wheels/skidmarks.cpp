/*
 * Stores mark points in a ring and turns them into one mesh of joined quads. Mark numbers keep
 * growing and map to slots by remainder, so a number names its own point only while it is among
 * the newest ringSize() marks. AddSkidMark writes a slot and raises updated_, and afterEveryFrame
 * answers with a single full rebuild however many points the frame added. onCreate has to size the
 * ring first, since the slot lookups divide by its size.
 */
#include "vehicle/wheels/skidmarks.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace busline {

namespace {
std::shared_ptr<bl::Mesh> markMesh() {
  auto mesh = std::make_shared<bl::Mesh>();
  mesh->dynamic = true;  // rebuilt whenever a mark is added
  return mesh;
}
}  // namespace

void Skidmarks::onCreate() {
  // A ring of no points would make every slot a division by zero: keep one.
  if (maxMarks < 1) {
    engine().log().warning("Skidmarks on '" + object().name() + "': maxMarks " + std::to_string(maxMarks) +
                           " is below 1; using 1");
    maxMarks = 1;
  }
  // The ring gets its size here once; ringSize() reads the vector, so a later change of maxMarks
  // has no effect on it.
  sections_.assign(static_cast<size_t>(maxMarks), MarkSection{});
  if (auto* renderer = object().getComponent<bl::MeshRenderer>(); renderer && !renderer->mesh()) {
    renderer->setMesh(markMesh());
  }
}

void Skidmarks::onFirstFrame() {
  if (transform().position() != bl::Vec3{}) transform().setPosition({});
}

bool Skidmarks::inRing(int markNumber) const {
  // With a ring of 4 and 10 marks made, numbers 6 to 9 pass: 5 is not above 10 - 1 - 4, and 10
  // does not exist yet.
  return markNumber >= 0 && markNumber < numMarks_ && markNumber > numMarks_ - 1 - ringSize();
}

MarkSection& Skidmarks::slot(int markNumber) {
  return sections_[static_cast<size_t>(markNumber % ringSize())];
}

const MarkSection& Skidmarks::section(int markNumber) const {
  return sections_[static_cast<size_t>(markNumber % ringSize())];
}

int Skidmarks::AddSkidMark(bl::Vec3 pos, bl::Vec3 normal, float intensity, int lastIndex) {
  if (sections_.empty()) return -1;  // before creation
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0) return -1;
  // A predecessor already overwritten (or never made) cannot be joined: start a new strip instead of
  // editing the point that now sits in its slot.
  if (lastIndex != -1 && !inRing(lastIndex)) lastIndex = -1;
  MarkSection& cur = slot(numMarks_);
  cur = MarkSection{};
  cur.pos = pos + normal * groundOffset;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.lastIndex = lastIndex;
  // A predecessor exactly one ring back passes inRing but shares the slot just overwritten: with a
  // ring of 4, marks 6 and 10 both map to slot 2. The predecessor would then be the new point
  // itself, so a strip is started instead.
  if (lastIndex != -1 && lastIndex % ringSize() != numMarks_ % ringSize()) {
    MarkSection& prev = slot(lastIndex);
    // Crossing the direction of travel with the normal gives the sideways direction, along which
    // the edge points lie half a width out.
    const bl::Vec3 across = bl::cross(cur.pos - prev.pos, normal);
    const float length = bl::length(across);
    // Two points on top of each other give no direction: keep the predecessor's.
    const bl::Vec3 d =
        length > 1e-6f ? across / length : bl::Vec3{prev.tangent.x, prev.tangent.y, prev.tangent.z};
    const bl::Vec3 half = d * (markWidth * 0.5f);
    cur.posl = cur.pos + half;
    cur.posr = cur.pos - half;
    cur.tangent = {d.x, d.y, d.z, 1};
    if (prev.lastIndex == -1) {
      prev.tangent = cur.tangent;
      prev.posl = cur.pos + half;
      prev.posr = cur.pos - half;
    }
  } else {
    cur.lastIndex = -1;
  }
  updated_ = true;
  // Returns the number this point was stored under; the caller hands it back as lastIndex to
  // continue the strip.
  return numMarks_++;
}

// A point makes a segment while its predecessor is still among the ring's newest `maxMarks` marks.
int Skidmarks::segmentCount() const {
  int count = 0;
  const int used = std::min(numMarks_, ringSize());
  for (int i = 0; i < used; ++i) {
    const MarkSection& s = sections_[static_cast<size_t>(i)];
    // numMarks_ already counts the newest mark, so numMarks_ - ringSize() is the oldest number
    // still held. rebuildMesh skips points by the same test; keep the two alike so that this count
    // matches the quads built.
    if (s.lastIndex != -1 && s.lastIndex >= numMarks_ - ringSize()) ++count;
  }
  return count;
}

void Skidmarks::afterEveryFrame() {
  if (!updated_) return;
  updated_ = false;
  rebuildMesh();
}

void Skidmarks::rebuildMesh() {
  auto* renderer = object().getComponent<bl::MeshRenderer>();
  if (!renderer) return;
  if (!renderer->mesh()) renderer->setMesh(markMesh());
  bl::Mesh& mesh = *renderer->mesh();
  mesh.clear();
  const int segments = segmentCount();
  std::vector<bl::Vec3> vertices, normals;
  std::vector<bl::Vec4> tangents;
  std::vector<bl::Color> colors;
  std::vector<bl::Vec2> uv;
  std::vector<uint32_t> triangles;
  vertices.reserve(static_cast<size_t>(segments) * 4);
  normals.reserve(vertices.capacity());
  tangents.reserve(vertices.capacity());
  colors.reserve(vertices.capacity());
  uv.reserve(vertices.capacity());
  triangles.reserve(static_cast<size_t>(segments) * 6);
  const int used = std::min(numMarks_, ringSize());
  for (int i = 0; i < used; ++i) {
    const MarkSection& cur = sections_[static_cast<size_t>(i)];
    if (cur.lastIndex == -1 || cur.lastIndex < numMarks_ - ringSize()) continue;
    const MarkSection& prev = section(cur.lastIndex);
    // Each quad adds four vertices: k and k + 1 are the predecessor's left and right edge, k + 2
    // and k + 3 this point's. For the second quad k is 4 and the triangles are 4, 6, 5 and 6, 7,
    // 5.
    const auto k = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {prev.posl, prev.posr, cur.posl, cur.posr});
    normals.insert(normals.end(), {prev.normal, prev.normal, cur.normal, cur.normal});
    tangents.insert(tangents.end(), {prev.tangent, prev.tangent, cur.tangent, cur.tangent});
    // Intensity travels as the alpha of a black vertex colour, one value for each end of the quad.
    const bl::Color before{0, 0, 0, prev.intensity}, after{0, 0, 0, cur.intensity};
    colors.insert(colors.end(), {before, before, after, after});
    uv.insert(uv.end(), {bl::Vec2{0, 0}, bl::Vec2{1, 0}, bl::Vec2{0, 1}, bl::Vec2{1, 1}});
    triangles.insert(triangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
  }
  mesh.setVertices(std::move(vertices));
  mesh.setNormals(std::move(normals));
  mesh.setTangents(std::move(tangents));
  mesh.setColors(std::move(colors));
  mesh.setUv(std::move(uv));
  mesh.setTriangles(std::move(triangles));
}

void Skidmarks::describe(bl::TypeBuilder<Skidmarks>& t) {
  t.field("maxMarks", &Skidmarks::maxMarks);
  t.field("markWidth", &Skidmarks::markWidth);
  t.field("groundOffset", &Skidmarks::groundOffset);
  t.readout("numMarks", [](const Skidmarks& s) { return s.markCount(); });
  t.readout("segments", [](const Skidmarks& s) { return s.segmentCount(); });
  t.readout("newestMark", [](const Skidmarks& s) {
    return s.markCount() > 0 ? s.section(s.markCount() - 1).pos : bl::Vec3{};
  });
}

}  // namespace busline
