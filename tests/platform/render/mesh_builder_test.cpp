// Shapes built by the mesh builder face outwards, enclose the right volume
// and keep their attributes in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/mesh_builder.h"

namespace bl {
namespace {

// Positive for closed meshes whose faces wind outwards (their geometric normal, by
// the front-face rule, points out of the solid).
float signedVolume(const Mesh& m) {
  double v = 0;
  const auto& p = m.vertices();
  const auto& t = m.triangles();
  // Each triangle forms a tetrahedron with the origin whose signed volume is this product over 6.
  // On a closed mesh the parts outside the solid cancel, so where the mesh lies does not matter.
  for (size_t i = 0; i + 2 < t.size(); i += 3) v += dot(p[t[i]], cross(p[t[i + 1]], p[t[i + 2]]));
  return static_cast<float>(v / 6);
}

// Every triangle's winding agrees with its vertices' normals.
int windingDisagreements(const Mesh& m) {
  int bad = 0;
  const auto& p = m.vertices();
  const auto& t = m.triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 face = cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
    if (sqrLength(face) < 1e-12f) continue;
    // Counts corners, not triangles, so one flipped face adds up to 3; a zero or perpendicular
    // normal counts as wrong too.
    for (int k = 0; k < 3; ++k) bad += dot(face, m.normals()[t[i + k]]) <= 0;
  }
  return bad;
}

// Area of a regular polygon as equal triangles from its centre. For 12 sides and radius 0.5 it is
// 0.75, so the cylinder of height 2 holds 1.5; a true circle would give 1.57 and miss the
// tolerance.
float polygonArea(int sides, float radius) { return 0.5f * sides * radius * radius * std::sin(2 * kPi / sides); }

TEST(MeshBuilder, ClosedShapesFaceOutAndEncloseTheirVolume) {
  const std::vector<Vec2> lShape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};  // concave, area 4
  // The two extrusions below run round the outline in opposite directions, and both have to face
  // outwards.
  const std::vector<Vec2> lShapeClockwise(lShape.rbegin(), lShape.rend());
  struct Case {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume;
  };
  const Case cases[] = {
      {"box", [](MeshBuilder& b) { b.addBox({1, 2, 3}, {1, 2, 3}); }, 6},
      {"cylinder", [](MeshBuilder& b) { b.addCylinder({0, -1, 0}, 0.5f, 2, 12); }, polygonArea(12, 0.5f) * 2},
      {"footprint pushed up",
       [&](MeshBuilder& b) { b.addExtrusion(lShape, {}, Vec3::right(), Vec3::forward(), {0, 2.5f, 0}); }, 10},
      {"side outline pushed across",
       [&](MeshBuilder& b) { b.addExtrusion(lShapeClockwise, {}, Vec3::forward(), Vec3::up(), {1.5f, 0, 0}); }, 6},
      {"mirrored box", [](MeshBuilder& b) {
         // Mirroring reverses the winding of what is added, so the builder has to turn the
         // triangles back; without that the volume would come out as -8.
         b.setTransform(Mat4::scale({-1, 1, 1}));
         b.addBox({}, {2, 2, 2});
       }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    auto mesh = b.build();
    EXPECT_EQ(mesh->problem(), "");
    EXPECT_EQ(windingDisagreements(*mesh), 0);
    EXPECT_NEAR(signedVolume(*mesh), c.volume, 1e-3);
  }
}

TEST(MeshBuilder, PlaneAndStripFaceUp) {
  MeshBuilder b;
  b.addPlane({0, 0, 0}, {4, 6}, 2, 3);
  b.addStrip({{0, 0.1f, 0}, {0, 0.1f, 10}, {10, 0.1f, 10}}, 2, 0.5f);
  auto mesh = b.build();
  // The plane has 3 by 4 grid points; the strip has 4 vertices for each of its 2 segments, so the
  // corner is not shared.
  EXPECT_EQ(mesh->vertexCount(), 12 + 8);
  EXPECT_EQ(windingDisagreements(*mesh), 0);
  for (const Vec3& n : mesh->normals()) EXPECT_TRUE(approximately(n, Vec3::up(), 1e-5f));
  EXPECT_TRUE(approximately(mesh->bounds().min(), {-2, 0, -3}, 1e-5f));
  EXPECT_TRUE(approximately(mesh->bounds().max(), {10, 0.1f, 11}, 1e-4f));
}

TEST(MeshBuilder, SweptProfileFacesAwayFromItsInside) {
  // A kerb: up the left side, across the top, down the right side.
  MeshBuilder b;
  b.addSweep({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}, {{-0.5f, 0}, {-0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0}});
  auto mesh = b.build();
  // Three profile faces times two path segments, 4 vertices each. The faces come grouped by
  // profile edge, so face / 2 picks the side: 0 and 1 are the left, 2 and 3 the top.
  ASSERT_EQ(mesh->vertexCount(), 3 * 2 * 4);
  EXPECT_EQ(windingDisagreements(*mesh), 0);
  const Vec3 expected[] = {Vec3::left(), Vec3::up(), Vec3::right()};
  for (int face = 0; face < 6; ++face) {
    EXPECT_TRUE(approximately(mesh->normals()[face * 4], expected[face / 2], 1e-5f)) << "face " << face;
  }
}

TEST(MeshBuilder, StripKeepsItsWidthAndMeasuresTexturesAlongIt) {
  MeshBuilder b;
  b.addStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2, 0.5f);
  auto mesh = b.build();
  const auto& v = mesh->vertices();
  // First segment: left edge at x = -1, right at x = +1; the corner is mitred.
  EXPECT_TRUE(approximately(v[0], {-1, 0, 0}, 1e-5f));
  EXPECT_TRUE(approximately(v[3], {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(approximately(v[1], {-1, 0, 11}, 1e-4f));
  EXPECT_TRUE(approximately(v[2], {1, 0, 9}, 1e-4f));
  // With 0.5 texture units per unit of length, 10 along the first segment gives 5, and the second
  // goes on from there to 10 instead of starting again.
  EXPECT_NEAR(mesh->uv()[1].y, 5, 1e-5);
  EXPECT_NEAR(mesh->uv().back().y, 5, 1e-5);
  EXPECT_NEAR(mesh->uv()[6].y, 10, 1e-5);
}

TEST(MeshBuilder, CombiningPlacesEachPartAndKeepsItFacingOut) {
  auto box = makeBoxMesh({1, 1, 1});
  auto combined = combineMeshes({{box, Mat4::translate({10, 0, 0})},
                                 {box, Mat4::trs({-10, 0, 0}, fromEuler(0, 45, 0), {2, 2, 2})},
                                 {box, Mat4::scale({-1, 1, 1})},
                                 {nullptr, Mat4::identity()}});
  // The null mesh adds nothing. The other parts hold 1, 8 and 1, and the mirrored one must be
  // rewound or it would count as -1.
  EXPECT_EQ(combined->vertexCount(), 3 * box->vertexCount());
  EXPECT_EQ(combined->triangleCount(), 3 * box->triangleCount());
  EXPECT_EQ(combined->problem(), "");
  EXPECT_EQ(windingDisagreements(*combined), 0);
  EXPECT_NEAR(signedVolume(*combined), 1 + 8 + 1, 1e-3);
  EXPECT_NEAR(combined->bounds().max().x, 10.5f, 1e-5);
  // The doubled box has half-size 1, so turned 45 degrees it reaches sqrt(2) from its centre.
  EXPECT_NEAR(combined->bounds().min().x, -10 - std::sqrt(2.0f), 1e-4);
}

TEST(MeshBuilder, TriangulationCoversConcaveOutlinesInEitherWinding) {
  const std::vector<Vec2> comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1},
                               {1, 3}, {0, 3}};  // area 11
  for (bool reversed : {false, true}) {
    std::vector<Vec2> outline = comb;
    if (reversed) std::reverse(outline.begin(), outline.end());
    const auto tris = triangulatePolygon(outline);
    // A simple outline of n corners splits into n - 2 triangles, here 10 for 12 corners.
    ASSERT_EQ(tris.size(), (outline.size() - 2) * 3);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
      // Areas are taken as positive, so a triangle that overlaps another or leaves the outline
      // pushes the sum past 11 instead of cancelling out.
      area += std::fabs(cross(outline[tris[i + 1]] - outline[tris[i]], outline[tris[i + 2]] - outline[tris[i]])) / 2;
    }
    EXPECT_NEAR(area, 11, 1e-4);
  }
  EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty());
  MeshBuilder b;
  // Two points enclose nothing: the builder reports false and is left without a half-added shape.
  EXPECT_FALSE(b.addExtrusion({{0, 0}, {1, 0}}, {}, Vec3::right(), Vec3::forward(), Vec3::up()));
  EXPECT_EQ(b.vertexCount(), 0);
}

TEST(Mesh, ProblemsNameWhatIsWrong) {
  struct Case {
    std::function<void(Mesh&)> spoil;
    const char* expected;
  };
  const Case cases[] = {
      {[](Mesh&) {}, ""},
      {[](Mesh& m) { m.setNormals({Vec3::up()}); }, "normals has 1 entries for 3 vertices"},
      {[](Mesh& m) { m.setColors({Color::white(), Color::white()}); }, "colors has 2 entries"},
      {[](Mesh& m) { m.setTriangles({0, 1}); }, "not a multiple of 3"},
      {[](Mesh& m) { m.setTriangles({0, 1, 3}); }, "triangle index 3 at 2 is out of range (3 vertices)"},
  };
  for (const Case& c : cases) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.setTriangles({0, 1, 2});
    c.spoil(m);
    // Searching for an empty string would match any message, so the intact mesh is compared
    // exactly.
    if (*c.expected == '\0') {
      EXPECT_EQ(m.problem(), "");
    } else {
      EXPECT_NE(m.problem().find(c.expected), std::string::npos) << m.problem();
    }
  }
}

}  // namespace
}  // namespace bl
