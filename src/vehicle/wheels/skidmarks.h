#pragma once
// The one object of a driving scene that owns every skid mark: a fixed ring of
// mark points, the oldest overwritten first, and the strip mesh built from
// them in a frame in which a point was added. The object stays at the world
// origin, so the points are world positions.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/vec.h"

namespace busline {

struct MarkSection {
  bl::Vec3 pos;         // lifted off the ground
  bl::Vec3 normal;      // ground normal
  bl::Vec4 tangent;     // across the strip, w = 1
  bl::Vec3 posl, posr;  // the strip's left and right edge points
  float intensity = 0;  // 0..1, darkness
  int lastIndex = 0;    // mark number this point continues from; -1 starts a strip
};

class Skidmarks : public bl::Component {
 public:
  int maxMarks = 1024;         // points in the ring; at least 1
  float markWidth = 0.275f;    // m
  float groundOffset = 0.02f;  // m along the ground normal

  // Adds a mark point continuing from mark number `lastIndex` (-1: a new strip) and returns its mark
  // number, or -1 when nothing was added.
  int AddSkidMark(bl::Vec3 pos, bl::Vec3 normal, float intensity, int lastIndex);

  int markCount() const { return numMarks_; }
  const MarkSection& section(int markNumber) const;
  // Segments the mesh holds: points whose predecessor is still in the ring.
  int segmentCount() const;

  void onCreate() override;
  void onFirstFrame() override;
  void afterEveryFrame() override;

  static void describe(bl::TypeBuilder<Skidmarks>& t);

 private:
  int ringSize() const { return static_cast<int>(sections_.size()); }
  bool inRing(int markNumber) const;
  MarkSection& slot(int markNumber);
  void rebuildMesh();

  int numMarks_ = 0;
  std::vector<MarkSection> sections_;
  bool updated_ = false;
};

}  // namespace busline
