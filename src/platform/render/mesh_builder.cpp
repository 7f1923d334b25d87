/*
 * Collects vertices and indices from simple shapes and copies them into a Mesh. Shape methods work
 * in local space and end in addVertex and addIndices, which apply the current transform, its
 * normal matrix and its mirroring. Flat faces pass through addQuad or addTriangle first, which
 * pick the winding from an outward hint, so callers need not order corners by hand. Each method
 * notes the vertex count before adding, because its indices count from there. combineMeshes
 * follows the same placement rules without a builder, and triangulatePolygon supplies the caps of
 * extrusions.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// Negative when the matrix mirrors: scaling by (-1, 1, 1) gives -1, and triangles placed by it
// reverse their winding.
float determinant3x3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// The inverse transpose keeps normals perpendicular to the surface under uneven scale; the matrix
// itself would tilt them.
Mat4 normalMatrixOf(const Mat4& m) { return m.inverseAffine().transpose(); }

// Positive for a counter-clockwise outline, negative for a clockwise one. The square (0,0), (1,0),
// (1,1), (0,1) sums to 2 and gives 1; an empty outline gives 0.
float signedArea(const std::vector<Vec2>& outline) {
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Right-hand side of a path at each point, lengthened at bends so that
// ribbons keep their width (capped, so sharp corners do not spike).
struct PathFrame {
  std::vector<Vec3> right;       // unit
  std::vector<float> stretch;    // mitre factor, 1..2
  std::vector<float> distance;   // m along the path
};

// Needs at least two points, since the first and last points borrow their only neighbouring
// segment; callers check this.
PathFrame framePath(const std::vector<Vec3>& path, Vec3 up) {
  PathFrame f;
  const size_t n = path.size();
  std::vector<Vec3> segment(n > 1 ? n - 1 : 0);
  for (size_t i = 0; i + 1 < n; ++i) segment[i] = normalized(path[i + 1] - path[i]);
  float travelled = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec3 before = i > 0 ? segment[i - 1] : segment[0];
    const Vec3 after = i + 1 < n ? segment[i] : segment[n - 2];
    Vec3 tangent = normalized(before + after);
    // Where the path turns straight back the two directions cancel, so the outgoing one is used.
    if (tangent == Vec3{}) tangent = after;
    Vec3 right = normalized(cross(up, tangent));
    const Vec3 segmentRight = normalized(cross(up, after));
    const float c = dot(right, segmentRight);
    f.right.push_back(right);
    // On a flat path c is the cosine of half the bend. A 90 degree corner gives 0.707 and a
    // stretch of 1.41; from 120 degrees on the stretch stays at 2.
    f.stretch.push_back(c > 0.5f ? 1.0f / c : 2.0f);
    if (i > 0) travelled += distance(path[i - 1], path[i]);
    f.distance.push_back(travelled);
  }
  return f;
}

}  // namespace

// The normal matrix and mirror flag are derived here, so transform_ must not be changed without
// them. Geometry already added stays where it was placed.
void MeshBuilder::setTransform(const Mat4& transform) {
  transform_ = transform;
  normalMatrix_ = normalMatrixOf(transform);
  mirrored_ = determinant3x3(transform) < 0;
}

// Builders of a whole town live side by side while it is made: growing by half
// rather than doubling keeps their spare room, and so the peak memory, down.
namespace {
template <class T>
void append(std::vector<T>& list, const T& item) {
  // The constant lets an empty list start growing: 0 asks for 64, a full 64 for 160, a full 1000
  // for 1564.
  if (list.size() == list.capacity()) list.reserve(list.size() + list.size() / 2 + 64);
  list.push_back(item);
}
}  // namespace

void MeshBuilder::addVertex(Vec3 p, Vec3 n, Vec2 uv, Color color) {
  append(positions_, transform_.transformPoint3x4(p));
  // Normalized after the transform, because scaling changes a normal's length.
  append(normals_, normalized(normalMatrix_.transformVector(n)));
  append(uv_, uv);
  append(colors_, toColor32(color));
}

void MeshBuilder::addIndices(uint32_t a, uint32_t b, uint32_t c) {
  // A mirroring transform turns faces inside out; winding back keeps them facing out.
  if (indices_.size() + 3 > indices_.capacity()) indices_.reserve(indices_.size() + indices_.size() / 2 + 192);
  indices_.insert(indices_.end(), {a, mirrored_ ? c : b, mirrored_ ? b : c});
}

void MeshBuilder::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Vec2 uvA, Vec2 uvB, Vec2 uvC, Vec2 uvD) {
  Vec3 n = cross(b - a, c - a);
  // If a, b and c lie on one line, the other half of the quad still gives a direction.
  if (sqrLength(n) < 1e-12f) n = cross(c - a, d - a);
  // Only the sign matters, so outward need be neither unit length nor exactly perpendicular.
  const bool flip = dot(n, outward) < 0;
  Vec3 normal = normalized(flip ? -n : n);
  // A quad with no area falls back to the hint, so its vertices still carry a usable normal.
  if (normal == Vec3{}) normal = normalized(outward);
  const auto base = static_cast<uint32_t>(positions_.size());
  addVertex(a, normal, uvA, color_);
  addVertex(b, normal, uvB, color_);
  addVertex(c, normal, uvC, color_);
  addVertex(d, normal, uvD, color_);
  if (flip) {
    // Both halves share the diagonal a-c; swapping the last two indices of each turns the quad
    // over.
    addIndices(base, base + 2, base + 1);
    addIndices(base, base + 3, base + 2);
  } else {
    addIndices(base, base + 1, base + 2);
    addIndices(base, base + 2, base + 3);
  }
}

void MeshBuilder::addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 uvA, Vec2 uvB, Vec2 uvC) {
  const Vec3 n = cross(b - a, c - a);
  const bool flip = dot(n, outward) < 0;
  Vec3 normal = normalized(flip ? -n : n);
  if (normal == Vec3{}) normal = normalized(outward);
  const auto base = static_cast<uint32_t>(positions_.size());
  addVertex(a, normal, uvA, color_);
  addVertex(b, normal, uvB, color_);
  addVertex(c, normal, uvC, color_);
  if (flip) {
    addIndices(base, base + 2, base + 1);
  } else {
    addIndices(base, base + 1, base + 2);
  }
}

void MeshBuilder::addBox(Vec3 center, Vec3 size) {
  const Vec3 h = size * 0.5f;
  struct Face {
    Vec3 normal, up;
  };
  // The top and bottom faces take their up from z, as y would be parallel to their normal and give
  // no right vector.
  static constexpr Face kFaces[] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                                    {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
  for (const Face& f : kFaces) {
    // Seen from outside, looking along -normal: right = up x forward.
    const Vec3 right = cross(f.up, -f.normal);
    const Vec3 c = center + scale(f.normal, h);
    // Multiplying by component picks the half size along each axis: for size (2, 4, 6) the +x face
    // sits 1 out, reaching 2 up and 3 sideways.
    const Vec3 r = scale(right, h), u = scale(f.up, h);
    addQuad(c - r - u, c - r + u, c + r + u, c + r - u, f.normal);
  }
}

void MeshBuilder::addCylinder(Vec3 baseCenter, float radius, float height, int sides, bool caps) {
  sides = std::max(3, sides);
  const Vec3 up{0, height, 0};
  auto rim = [&](int i) {
    // The modulo makes the last rim point exactly the first, so rounding leaves no crack at the
    // seam.
    const float a = 2.0f * kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
    return Vec3{std::cos(a), 0, std::sin(a)};
  };
  for (int i = 0; i < sides; ++i) {
    const Vec3 d0 = rim(i), d1 = rim(i + 1);
    const Vec3 p0 = baseCenter + d0 * radius, p1 = baseCenter + d1 * radius;
    // Not wrapped like the rim: the last side must end at 1, or the texture would run backwards
    // across it.
    const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
    // The sum of the two rim directions points out through the middle of the side.
    addQuad(p0, p0 + up, p1 + up, p1, d0 + d1, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0});
    if (caps) {
      auto capUv = [](Vec3 d) { return Vec2{d.x * 0.5f + 0.5f, d.z * 0.5f + 0.5f}; };
      addTriangle(baseCenter + up, p0 + up, p1 + up, Vec3::up(), {0.5f, 0.5f}, capUv(d0), capUv(d1));
      // Same rim order as the top cap; the outward hint alone turns this one to face down.
      addTriangle(baseCenter, p0, p1, Vec3::down(), {0.5f, 0.5f}, capUv(d0), capUv(d1));
    }
  }
}

void MeshBuilder::addPlane(Vec3 center, Vec2 size, int cellsX, int cellsZ) {
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  // Cells share corner vertices, as all normals are equal: 2 by 1 cells take 6 vertices and 4
  // triangles.
  const auto base = static_cast<uint32_t>(positions_.size());
  for (int z = 0; z <= cellsZ; ++z) {
    for (int x = 0; x <= cellsX; ++x) {
      const float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
      addVertex(center + Vec3{(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vec3::up(), {u, v}, color_);
    }
  }
  const auto row = static_cast<uint32_t>(cellsX + 1);
  for (int z = 0; z < cellsZ; ++z) {
    for (int x = 0; x < cellsX; ++x) {
      // Vertices run along x first, so one row further on is the next step in +z.
      const uint32_t bl = base + z * row + x, br = bl + 1, tl = bl + row, tr = tl + 1;
      addIndices(bl, tl, tr);
      addIndices(bl, tr, br);
    }
  }
}

bool MeshBuilder::addExtrusion(const std::vector<Vec2>& outline, Vec3 origin, Vec3 uAxis, Vec3 vAxis,
                               Vec3 extrusion, bool caps) {
  const float area = signedArea(outline);
  // Checked before anything is added, so a false result leaves the builder unchanged.
  if (outline.size() < 3 || std::fabs(area) < 1e-9f) return false;
  auto at = [&](Vec2 q) { return origin + uAxis * q.x + vAxis * q.y; };
  const float depth = length(extrusion);
  float along = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 q0 = outline[i], q1 = outline[(i + 1) % outline.size()];
    const Vec2 d = q1 - q0;
    // The outside lies to the right of each edge on a counter-clockwise outline: the bottom edge
    // (1, 0) gives (0, -1). A clockwise outline takes the left.
    const Vec2 out2 = area > 0 ? Vec2{d.y, -d.x} : Vec2{-d.y, d.x};
    const Vec3 a = at(q0), b = at(q1);
    // Measured after the axes are applied, so the texture keeps its scale even when they are not
    // unit length.
    const float len = distance(a, b);
    addQuad(a, b, b + extrusion, a + extrusion, uAxis * out2.x + vAxis * out2.y, {along, 0}, {along + len, 0},
            {along + len, depth}, {along, depth});
    along += len;
  }
  if (caps) {
    const std::vector<uint32_t> tris = triangulatePolygon(outline);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const Vec2 qa = outline[tris[t]], qb = outline[tris[t + 1]], qc = outline[tris[t + 2]];
      // The near cap faces against the extrusion and the far one along it; both use the outline's
      // own coordinates as uv.
      addTriangle(at(qa), at(qb), at(qc), -extrusion, qa, qb, qc);
      addTriangle(at(qa) + extrusion, at(qb) + extrusion, at(qc) + extrusion, extrusion, qa, qb, qc);
    }
  }
  return true;
}

void MeshBuilder::addStrip(const std::vector<Vec3>& path, float width, float uvPerMetre, Vec3 up) {
  // framePath cannot work with fewer than two points.
  if (path.size() < 2) return;
  const PathFrame f = framePath(path, up);
  const float half = width * 0.5f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    // Neighbouring quads use the same offset at their common point, so the ribbon has no gaps at
    // bends.
    const Vec3 r0 = f.right[i] * (half * f.stretch[i]), r1 = f.right[i + 1] * (half * f.stretch[i + 1]);
    const float v0 = f.distance[i] * uvPerMetre, v1 = f.distance[i + 1] * uvPerMetre;
    addQuad(path[i] - r0, path[i + 1] - r1, path[i + 1] + r1, path[i] + r0, up, {0, v0}, {0, v1}, {1, v1},
            {1, v0});
  }
}

void MeshBuilder::addSweep(const std::vector<Vec3>& path, const std::vector<Vec2>& profile, Vec3 up) {
  if (path.size() < 2 || profile.size() < 2) return;
  const PathFrame f = framePath(path, up);
  // Only the sideways part is stretched at bends; the profile's height stays as given.
  auto ring = [&](size_t i, Vec2 q) { return path[i] + f.right[i] * (q.x * f.stretch[i]) + up * q.y; };
  float across = 0;
  for (size_t j = 0; j + 1 < profile.size(); ++j) {
    const Vec2 d = profile[j + 1] - profile[j];
    const float len = length(d);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const Vec3 side = normalized(f.right[i] + f.right[i + 1]);
      // The profile step turned a quarter to the left: along a clockwise profile's top, d = (1, 0)
      // gives straight up.
      const Vec3 outward = side * -d.y + up * d.x;
      addQuad(ring(i, profile[j]), ring(i, profile[j + 1]), ring(i + 1, profile[j + 1]), ring(i + 1, profile[j]),
              outward, {f.distance[i], across}, {f.distance[i], across + len}, {f.distance[i + 1], across + len},
              {f.distance[i + 1], across});
    }
    across += len;
  }
}

void MeshBuilder::addMesh(const Mesh& mesh, const Mat4& transform) {
  const Mat4 saved = transform_;
  // The mesh's own transform applies first, then the builder's, which is put back at the end.
  setTransform(saved * transform);
  const auto base = static_cast<uint32_t>(positions_.size());
  const auto& v = mesh.vertices();
  for (size_t i = 0; i < v.size(); ++i) {
    // Missing attributes are filled in per vertex. A mesh whose drawing data was released reads as
    // empty here and gets these defaults too.
    addVertex(v[i], i < mesh.normals().size() ? mesh.normals()[i] : Vec3::up(),
              i < mesh.uv().size() ? mesh.uv()[i] : Vec2{}, i < mesh.colors().size() ? mesh.colors()[i] : color_);
  }
  const auto& t = mesh.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    // Tested before base is added; afterwards a bad index could land on another shape's vertices.
    if (t[i] < v.size() && t[i + 1] < v.size() && t[i + 2] < v.size()) {
      addIndices(base + t[i], base + t[i + 1], base + t[i + 2]);
    }
  }
  setTransform(saved);
}

// The transform and colour survive and apply to whatever is added next.
void MeshBuilder::clear() {
  positions_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  indices_.clear();
}

std::shared_ptr<Mesh> MeshBuilder::build() const {
  auto mesh = std::make_shared<Mesh>();
  buildInto(*mesh);
  return mesh;
}

void MeshBuilder::buildInto(Mesh& mesh) const {
  // Clearing also drops old tangents, which are not set below and might no longer match the vertex
  // count.
  mesh.clear();
  mesh.setVertices(positions_);
  mesh.setNormals(normals_);
  std::vector<Color> colors(colors_.size());
  for (size_t i = 0; i < colors_.size(); ++i) {
    const Color32 c = colors_[i];
    colors[i] = Color{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)} / 255.0f;
  }
  mesh.setColors(std::move(colors));
  mesh.setUv(uv_);
  mesh.setTriangles(indices_);
}

std::shared_ptr<Mesh> combineMeshes(const std::vector<CombineInstance>& parts) {
  bool tangents = false;
  // Tangents must be absent or match the vertex count, so one part that has them makes every part
  // supply some.
  for (const auto& p : parts) tangents = tangents || (p.mesh && !p.mesh->tangents().empty());
  std::vector<Vec3> positions, normals;
  std::vector<Vec4> tangentList;
  std::vector<Color> colors;
  std::vector<Vec2> uv;
  std::vector<uint32_t> indices;
  for (const auto& p : parts) {
    if (!p.mesh) continue;
    const Mesh& m = *p.mesh;
    const Mat4 normalMatrix = normalMatrixOf(p.transform);
    const bool mirrored = determinant3x3(p.transform) < 0;
    const auto base = static_cast<uint32_t>(positions.size());
    const auto& v = m.vertices();
    for (size_t i = 0; i < v.size(); ++i) {
      positions.push_back(p.transform.transformPoint3x4(v[i]));
      normals.push_back(
          normalized(normalMatrix.transformVector(i < m.normals().size() ? m.normals()[i] : Vec3::up())));
      colors.push_back(i < m.colors().size() ? m.colors()[i] : Color::white());
      uv.push_back(i < m.uv().size() ? m.uv()[i] : Vec2{});
      if (tangents) {
        const Vec4 t = i < m.tangents().size() ? m.tangents()[i] : Vec4{1, 0, 0, 1};
        const Vec3 dir = normalized(p.transform.transformVector(toVec3(t)));
        // Tangents lie in the surface, so they take the matrix itself, not the normal matrix.
        // Mirroring swaps handedness, which w carries.
        tangentList.push_back(toVec4(dir, mirrored ? -t.w : t.w));
      }
    }
    const auto& t = m.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
      // A mirrored part swaps its last two corners to keep its faces pointing out.
      indices.insert(indices.end(),
                     {base + t[i], base + (mirrored ? t[i + 2] : t[i + 1]), base + (mirrored ? t[i + 1] : t[i + 2])});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices(std::move(positions));
  mesh->setNormals(std::move(normals));
  mesh->setTangents(std::move(tangentList));
  mesh->setColors(std::move(colors));
  mesh->setUv(std::move(uv));
  mesh->setTriangles(std::move(indices));
  return mesh;
}

std::shared_ptr<Mesh> makeBoxMesh(Vec3 size) {
  MeshBuilder b;
  b.addBox({}, size);
  return b.build();
}

std::shared_ptr<Mesh> makeCylinderMesh(float radius, float height, int sides) {
  MeshBuilder b;
  // addCylinder stands on its base, so the base goes down half the height to centre the shape.
  b.addCylinder({0, -height * 0.5f, 0}, radius, height, sides);
  return b.build();
}

std::shared_ptr<Mesh> makePlaneMesh(Vec2 size, int cells) {
  MeshBuilder b;
  b.addPlane({}, size, cells, cells);
  return b.build();
}

std::shared_ptr<Mesh> makeQuadMesh(Vec2 size) {
  MeshBuilder b;
  const float x = size.x * 0.5f, y = size.y * 0.5f;
  b.addQuad({-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}, Vec3::back());
  return b.build();
}

std::vector<uint32_t> triangulatePolygon(const std::vector<Vec2>& outline) {
  std::vector<uint32_t> out;
  const float area = signedArea(outline);
  if (outline.size() < 3 || std::fabs(area) < 1e-9f) return out;
  std::vector<uint32_t> ring(outline.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<uint32_t>(i);
  // The ear tests below assume counter-clockwise order. The ring holds indices, so results still
  // refer to the caller's outline.
  if (area < 0) std::reverse(ring.begin(), ring.end());
  // Ear clipping on the counter-clockwise ring.
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      // Adding the size before subtracting 1 avoids unsigned wrap-around: with 5 points, i = 0
      // gives 4.
      const uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      const Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      // A straight or inward corner cannot be an ear.
      if (cross(b - a, c - b) <= 0) continue;
      bool empty = true;
      // Another corner inside this triangle means that cutting it off would cover ground outside
      // the polygon.
      for (uint32_t k : ring) {
        if (k != ia && k != ib && k != ic && insideTriangle(outline[k], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // Each cut removes the ear's tip, so 5 points give two cuts and the final triangle, three in
      // all.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return out;  // self-intersecting outline: keep what was found
  }
  out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace bl
