#pragma once
// Triangles for mesh colliders: a vertex list and three indices per triangle,
// in the mesh's own space. Generators build one in code; a renderer mesh is
// converted by copying its positions and triangle indices.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace bl {

struct PhysicsMeshData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }

  // Appends a triangle, or a quad as two triangles (a-b-c, a-c-d).
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  // Appends another mesh moved by a rotation then a translation.
  void append(const PhysicsMeshData& other, Vec3 offset = {}, Quat rotation = Quat::identity());

  // Empty when valid, else what is wrong (index out of range, count not a multiple of 3, NaN).
  std::string validate() const;

  // A grid of (cellsX x cellsZ) quads of the given cell size centred on the origin,
  // with heights from a function of (x, z); y up.
  template <class HeightFn>
  static PhysicsMeshData grid(int cellsX, int cellsZ, float cellSize, HeightFn height) {
    PhysicsMeshData m;
    float x0 = -cellsX * cellSize * 0.5f, z0 = -cellsZ * cellSize * 0.5f;
    for (int iz = 0; iz <= cellsZ; ++iz) {
      for (int ix = 0; ix <= cellsX; ++ix) {
        float x = x0 + ix * cellSize, z = z0 + iz * cellSize;
        m.vertices.push_back({x, height(x, z), z});
      }
    }
    m.addGridIndices(cellsX, cellsZ);
    return m;
  }
  // An axis-aligned box of the given size centred on the origin (12 triangles).
  static PhysicsMeshData box(Vec3 size);

 private:
  void addGridIndices(int cellsX, int cellsZ);
};

}  // namespace bl
