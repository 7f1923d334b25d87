/*
 * Builds triangle meshes as a vertex list plus three indices per triangle. The add functions and
 * append put their vertices at the end and shift the new indices by the earlier vertex count, so
 * parts can be combined in one mesh. validate checks the result separately; nothing here calls it.
 */
#include "platform/physics/physics_mesh.h"

#include <cmath>

namespace bl {

void PhysicsMeshData::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void PhysicsMeshData::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Split along the a-c diagonal, so the corners must be given in order around the edge.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void PhysicsMeshData::append(const PhysicsMeshData& other, Vec3 offset, Quat rotation) {
  // Taken before the vertices grow. other must not be this same mesh, as push_back would
  // invalidate the loop over it.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (Vec3 v : other.vertices) vertices.push_back(rotation * v + offset);
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

std::string PhysicsMeshData::validate() const {
  if (indices.size() % 3 != 0)
    return "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      return "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", past the " +
             std::to_string(vertices.size()) + " vertices";
    }
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vec3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      return "vertex " + std::to_string(i) + " is not a finite number";
    }
  }
  // An empty string means valid; a mesh with no triangles passes too.
  return {};
}

// Expects the vertices row by row along x, (cellsX + 1) * (cellsZ + 1) of them starting at index
// 0. With cellsX = 2, row is 3, and cell ix = 1, iz = 0 uses a = 1, b = 4, c = 5, d = 2.
void PhysicsMeshData::addGridIndices(int cellsX, int cellsZ) {
  uint32_t row = static_cast<uint32_t>(cellsX + 1);
  for (int iz = 0; iz < cellsZ; ++iz) {
    for (int ix = 0; ix < cellsX; ++ix) {
      uint32_t a = iz * row + ix, b = a + row, c = b + 1, d = a + 1;
      // Wound clockwise seen from above (+y), so (b - a) x (c - a) points up.
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  }
}

PhysicsMeshData PhysicsMeshData::box(Vec3 size) {
  PhysicsMeshData m;
  Vec3 h = size * 0.5f;
  // Centred on the origin, with the eight corners shared between the faces.
  Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  m.vertices.assign(p, p + 8);
  // Each face wound clockwise seen from outside.
  const uint32_t faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 4, 7, 3},
                                {1, 2, 6, 5}, {3, 7, 6, 2}, {0, 1, 5, 4}};
  for (const auto& f : faces) m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
  return m;
}

}  // namespace bl
