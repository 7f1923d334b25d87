#pragma once
// Builds flat-shaded meshes out of boxes, cylinders, planes, extruded
// outlines, strips and swept profiles, then hands them over as one Mesh.
// Faces get their own vertices so that each is lit evenly (the low-poly look).
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/vec.h"
#include "platform/render/mesh.h"

namespace bl {

class MeshBuilder {
 public:
  // Geometry added from now on is placed by this matrix, and coloured so.
  void setTransform(const Mat4& transform);
  void setColor(Color color) { color_ = color; }

  // A convex quad whose corners go round in either direction; it faces the
  // side `outward` points to. uv are the corners' texture coordinates.
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Vec2 uvA = {0, 0}, Vec2 uvB = {0, 1},
               Vec2 uvC = {1, 1}, Vec2 uvD = {1, 0});
  void addTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 uvA = {}, Vec2 uvB = {}, Vec2 uvC = {});
  void addBox(Vec3 center, Vec3 size);
  // Upright round prism standing on baseCenter; sides >= 3.
  void addCylinder(Vec3 baseCenter, float radius, float height, int sides, bool caps = true);
  // Facing up (+y), centred, divided into cells; uv run 0..1 across it.
  void addPlane(Vec3 center, Vec2 size, int cellsX = 1, int cellsZ = 1);
  // A closed outline (no repeated last point, either winding, may be concave)
  // drawn in the plane origin + u*x + v*y, pushed along `extrusion`. Sides get
  // uv in metres (along the outline, along the extrusion). False when the
  // outline has fewer than 3 points or no area.
  bool addExtrusion(const std::vector<Vec2>& outline, Vec3 origin, Vec3 uAxis, Vec3 vAxis, Vec3 extrusion,
                    bool caps = true);
  // A flat ribbon of `width` along a path (roads, marks), facing `up`. uv.x
  // runs 0..1 across, uv.y is the distance along times uvPerMetre.
  void addStrip(const std::vector<Vec3>& path, float width, float uvPerMetre = 1, Vec3 up = Vec3::up());
  // A cross-section swept along a path (kerbs, rails). Profile points are
  // (across to the right, up), going clockwise as seen looking along the path.
  void addSweep(const std::vector<Vec3>& path, const std::vector<Vec2>& profile, Vec3 up = Vec3::up());
  // Another mesh, placed by `transform` (then by this builder's transform).
  void addMesh(const Mesh& mesh, const Mat4& transform = Mat4::identity());

  int vertexCount() const { return static_cast<int>(positions_.size()); }
  void clear();
  std::shared_ptr<Mesh> build() const;
  // Fills an existing mesh (cheap rebuilds of a mesh renderers already hold).
  void buildInto(Mesh& mesh) const;

 private:
  void addVertex(Vec3 localPosition, Vec3 localNormal, Vec2 uv, Color color);
  void addIndices(uint32_t a, uint32_t b, uint32_t c);

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Color32> colors_;  // 8 bits a channel, as they are drawn: a quarter of the memory while building
  std::vector<Vec2> uv_;
  std::vector<uint32_t> indices_;
  Mat4 transform_;
  Mat4 normalMatrix_;
  bool mirrored_ = false;
  Color color_ = Color::white();
};

// Combining meshes (static scenery drawn in one call).
struct CombineInstance {
  std::shared_ptr<const Mesh> mesh;
  Mat4 transform;  // mesh space to the combined mesh's space
};
std::shared_ptr<Mesh> combineMeshes(const std::vector<CombineInstance>& parts);

// One-call shapes, centred on the origin.
std::shared_ptr<Mesh> makeBoxMesh(Vec3 size = Vec3::one());
std::shared_ptr<Mesh> makeCylinderMesh(float radius = 0.5f, float height = 2, int sides = 16);
std::shared_ptr<Mesh> makePlaneMesh(Vec2 size = {10, 10}, int cells = 1);
// Facing -z, towards a camera looking along +z.
std::shared_ptr<Mesh> makeQuadMesh(Vec2 size = Vec2::one());

// Triangles (three indices each) covering a simple polygon; empty when it has none.
std::vector<uint32_t> triangulatePolygon(const std::vector<Vec2>& outline);

}  // namespace bl
