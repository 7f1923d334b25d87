/*
 * Keeps a mesh as separate attribute arrays plus a version that rises when its data changes.
 * Setters move their array in without comparing sizes, so arrays can be replaced in any order;
 * problem() checks that they fit together afterwards. Releasing data for the GPU's sake leaves the
 * version alone and sets flags instead, which setting the same attribute again or clearing the
 * mesh resets.
 */
#include "platform/render/mesh.h"

namespace bl {

void Mesh::setVertices(std::vector<Vec3> vertices) {
  vertices_ = std::move(vertices);
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    // Starting from the first vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
      lo = min(lo, v);
      hi = max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
  }
  changed();
}

void Mesh::setNormals(std::vector<Vec3> normals) {
  normals_ = std::move(normals);
  gpuOnly_.normals = false;
  changed();
}

void Mesh::setTangents(std::vector<Vec4> tangents) {
  tangents_ = std::move(tangents);
  changed();
}

void Mesh::setColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  gpuOnly_.colors = false;
  changed();
}

void Mesh::setUv(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  gpuOnly_.uv = false;
  changed();
}

void Mesh::setTriangles(std::vector<uint32_t> triangles) {
  triangles_ = std::move(triangles);
  changed();
}

void Mesh::dropDrawingData() {
  // With nothing to free the version stays put, which avoids a needless upload.
  if (normals_.empty() && tangents_.empty() && colors_.empty() && uv_.empty()) return;
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<Vec3>().swap(normals_);
  std::vector<Vec4>().swap(tangents_);
  std::vector<Color>().swap(colors_);
  std::vector<Vec2>().swap(uv_);
  changed();
}

void Mesh::releaseDrawingData() {
  // The old flag is kept because a second release finds the array already empty.
  gpuOnly_.normals = gpuOnly_.normals || !normals_.empty();
  gpuOnly_.colors = gpuOnly_.colors || !colors_.empty();
  gpuOnly_.uv = gpuOnly_.uv || !uv_.empty();
  std::vector<Vec3>().swap(normals_);
  std::vector<Color>().swap(colors_);
  std::vector<Vec2>().swap(uv_);
}

void Mesh::clear() {
  gpuOnly_ = {};
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uv_.clear();
  triangles_.clear();
  bounds_ = {};
  changed();
}

void Mesh::recalculateNormals() {
  std::vector<Vec3> n(vertices_.size());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
    // Left unnormalized: its length is twice the triangle's area, so larger triangles weigh more
    // in a shared vertex's normal.
    Vec3 face = cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (Vec3& v : n) v = normalized(v);
  setNormals(std::move(n));
}

std::string Mesh::problem() const {
  const size_t count = vertices_.size();
  auto sizeProblem = [count](const char* what, size_t size) {
    return std::string(what) + " has " + std::to_string(size) + " entries for " + std::to_string(count) + " vertices";
  };
  if (!normals_.empty() && normals_.size() != count) return sizeProblem("normals", normals_.size());
  if (!tangents_.empty() && tangents_.size() != count) return sizeProblem("tangents", tangents_.size());
  if (!colors_.empty() && colors_.size() != count) return sizeProblem("colors", colors_.size());
  if (!uv_.empty() && uv_.size() != count) return sizeProblem("uv", uv_.size());
  if (triangles_.size() % 3 != 0) {
    return "triangle list has " + std::to_string(triangles_.size()) + " indices, not a multiple of 3";
  }
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (triangles_[i] >= count) {
      return "triangle index " + std::to_string(triangles_[i]) + " at " + std::to_string(i) + " is out of range (" +
             std::to_string(count) + " vertices)";
    }
  }
  return {};
}

}  // namespace bl
