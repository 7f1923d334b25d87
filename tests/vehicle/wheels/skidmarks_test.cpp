// The skid-mark ring: numbering, strips, overwriting and the mesh it builds.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "vehicle/addons/bus_alive_parts.h"
#include "vehicle/wheels/skidmarks.h"

namespace busline::test {
namespace {

struct MarkRing {
  bl::Engine engine;
  Skidmarks* marks = nullptr;
  bl::MeshRenderer* renderer = nullptr;

  explicit MarkRing(int maxMarks = 1024) {
    engine.log().setPrintLevel(bl::LogLevel::Error);
    registerBusAliveTypes(engine);
    bl::Object* o = engine.createObject("Skidmarks", nullptr, false);
    o->transform().setPosition({3, 0, 4});
    renderer = o->addComponent<bl::MeshRenderer>();
    marks = o->addComponent<Skidmarks>();
    marks->maxMarks = maxMarks;
    o->setActive(true);
  }
  // A strip of `count` points along +z on flat ground, each joined to the one before.
  int strip(int count, float intensity = 1, int from = -1) {
    int last = from;
    for (int i = 0; i < count; ++i) {
      last = marks->AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, intensity, last);
    }
    return last;
  }
};

TEST(Skidmarks, NumbersMarksInOrderAndRefusesNegativeIntensity) {
  MarkRing ring;
  EXPECT_EQ(ring.marks->AddSkidMark({}, {0, 1, 0}, 0.5f, -1), 0);
  EXPECT_EQ(ring.marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, 3.0f, 0), 1);
  EXPECT_FLOAT_EQ(ring.marks->section(1).intensity, 1) << "capped to fully dark";
  EXPECT_EQ(ring.marks->AddSkidMark({0, 0, 2}, {0, 1, 0}, -0.1f, 1), -1);
  EXPECT_EQ(ring.marks->markCount(), 2);
  EXPECT_FLOAT_EQ(ring.marks->section(1).pos.y, 0.02f) << "lifted off the ground";
}

TEST(Skidmarks, AStripHasEdgesAcrossItsDirectionOnBothEndsAndBuildsQuads) {
  MarkRing ring;
  ring.strip(3, 0.5f);
  const MarkSection& first = ring.marks->section(0);
  const MarkSection& second = ring.marks->section(1);
  // Along +z on ground facing up: the edges lie along x, half the width apart from the centre line.
  EXPECT_NEAR(std::abs(second.posl.x - second.posr.x), 0.275f, 1e-5f);
  EXPECT_NEAR(second.posl.z, 1, 1e-5f);
  EXPECT_NEAR(first.posl.z, 1, 1e-5f) << "the strip's start is built on its second point";
  EXPECT_EQ(ring.marks->segmentCount(), 2);

  ring.engine.runFrame(0.02);
  const bl::Mesh& mesh = *ring.renderer->mesh();
  EXPECT_EQ(mesh.vertexCount(), 8);
  EXPECT_EQ(mesh.triangleCount(), 4);
  EXPECT_EQ(mesh.problem(), "");
  ASSERT_EQ(mesh.colors().size(), 8u);
  EXPECT_FLOAT_EQ(mesh.colors()[0].a, 0.5f);
  EXPECT_FLOAT_EQ(mesh.colors()[0].r, 0);
  EXPECT_EQ(ring.marks->transform().position(), bl::Vec3{}) << "marks are world positions";
}

TEST(Skidmarks, OverwrittenMarksAreNeitherDrawnNorEdited) {
  MarkRing ring(4);
  const int last = ring.strip(5);  // the fifth mark overwrites the first
  EXPECT_EQ(last, 4);
  EXPECT_EQ(ring.marks->segmentCount(), 3) << "the segment from mark 0 to mark 1 is gone with mark 0";

  // Five single points: the fifth, a strip start, sits in the slot of the first. Continuing from
  // the first must start a new strip, not reshape the point that took its slot.
  MarkRing starts(4);
  for (int i = 0; i < 5; ++i) starts.marks->AddSkidMark({static_cast<float>(i), 0, 0}, {0, 1, 0}, 1, -1);
  const MarkSection before = starts.marks->section(4);
  const int fresh = starts.marks->AddSkidMark({9, 0, 9}, {0, 1, 0}, 1, 0);
  EXPECT_EQ(starts.marks->section(fresh).lastIndex, -1);
  EXPECT_EQ(starts.marks->section(4).posl, before.posl);
  EXPECT_EQ(starts.marks->section(4).tangent, before.tangent);
}

TEST(Skidmarks, ARingOfNoMarksKeepsOneAndSays) {
  for (int size : {0, -3}) {
    MarkRing ring(size);
    EXPECT_EQ(ring.marks->maxMarks, 1);
    EXPECT_EQ(ring.engine.log().count(bl::LogLevel::Warning), 1);
    EXPECT_EQ(ring.marks->AddSkidMark({}, {0, 1, 0}, 1, -1), 0);
    EXPECT_EQ(ring.marks->AddSkidMark({0, 0, 1}, {0, 1, 0}, 1, 0), 1);
    EXPECT_EQ(ring.marks->segmentCount(), 0);
  }
}

TEST(Skidmarks, TwoPointsOnTopOfEachOtherGiveNoNaN) {
  MarkRing ring;
  ring.marks->AddSkidMark({}, {0, 1, 0}, 1, -1);
  ring.marks->AddSkidMark({}, {0, 1, 0}, 1, 0);
  EXPECT_FALSE(std::isnan(ring.marks->section(1).posl.x));
}

}  // namespace
}  // namespace busline::test
