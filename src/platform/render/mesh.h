#pragma once
// A triangle mesh built at run time: positions, normals, tangents, colours,
// texture coordinates and triangles. Every setter bumps version(), which is
// how the renderer knows to upload again; rebuilding a mesh every frame is
// fine (vectors keep their capacity when moved back in).
//
// Front faces wind clockwise seen from outside: for a triangle (a, b, c),
// cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/asset_library.h"
#include "platform/math/color.h"
#include "platform/math/geometry.h"
#include "platform/math/vec.h"

namespace bl {

class Mesh : public Asset {
 public:
  static constexpr const char* kAssetKind = "mesh";

  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec4>& tangents() const { return tangents_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }

  // Attributes other than positions may be empty, or must match the vertex count.
  void setVertices(std::vector<Vec3> vertices);
  void setNormals(std::vector<Vec3> normals);
  void setTangents(std::vector<Vec4> tangents);
  void setColors(std::vector<Color> colors);
  void setUv(std::vector<Vec2> uv);
  // Three indices per triangle.
  void setTriangles(std::vector<uint32_t> triangles);
  void clear();
  // Frees the normals, tangents, colours and texture coordinates, keeping the
  // shape (positions, triangles, bounds): for a mesh that nothing will draw.
  void dropDrawingData();
  // Frees the normals, colours and texture coordinates once the GPU holds them, keeping the
  // shape: the renderer keeps using its copy, and merges later changes (moved vertices) into it.
  // Not a change of the mesh: each of them reads empty until it is set again or the mesh cleared.
  void releaseDrawingData();
  struct GpuOnly {
    bool normals = false, colors = false, uv = false;
  };
  // What only the GPU copy holds since releaseDrawingData().
  const GpuOnly& gpuOnly() const { return gpuOnly_; }
  bool drawingDataReleased() const { return gpuOnly_.normals || gpuOnly_.colors || gpuOnly_.uv; }

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
  // Local bounds, kept up to date by setVertices.
  const Bounds& bounds() const { return bounds_; }
  // Normals of each triangle, averaged at shared vertices.
  void recalculateNormals();
  // Empty when the mesh can be drawn, else what is wrong with it.
  std::string problem() const;
  uint64_t version() const { return version_; }
  // Hint that the mesh changes often (skid marks, particles built as meshes).
  bool dynamic = false;

 private:
  void changed() { ++version_; }

  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vec2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  uint64_t version_ = 1;
  GpuOnly gpuOnly_;
};

}  // namespace bl
