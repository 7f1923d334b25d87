#pragma once
// Where a UI element sits inside its parent's rectangle. The element's size
// is the part of the parent between its anchors plus sizeDelta; its pivot
// sits at anchoredPosition from the anchors' reference point. Rotation,
// scale and the z of the position are the object's own transform; layout
// writes only the transform's local x and y, and a move of the transform
// made by anyone else (a tween, a clip) reads back as a new anchored position.
//
// Units are canvas units (the canvas turns them into screen pixels). A
// parent without a rect counts as a point at its origin.
#include <array>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/geometry.h"
#include "platform/math/mat4.h"
#include "platform/math/vec.h"

namespace bl {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);

  // The size it has now, and its rectangle around the pivot in its own space.
  Vec2 size() const;
  Rect rect() const;
  // Sets the size along one axis (0 = x, 1 = y), whatever the anchors.
  void setSize(int axis, float size);

  // Own space to screen pixels (x from the left, y from the bottom; z dropped
  // by the callers). Without a canvas above it, the object's world matrix.
  Mat4 screenMatrix() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vec2, 4> worldCorners() const;
  // The screen rectangle around the corners.
  Rect screenRect() const;
  // A screen point in own space; false when the element is turned edge-on.
  bool screenToLocal(Vec2 screen, Vec2& local) const;
  bool containsScreenPoint(Vec2 screen) const;

  // The outermost canvas above (or on) this object, or nullptr.
  Canvas* rootCanvas() const;
  // Writes the anchored position into the transform for the parent's size now.
  void refresh() const;
  // The same inside a parent rectangle already known (nullptr: the parent has none), as
  // layout does top down; returns this element's rectangle for its children.
  Rect layOut(const Rect* parentRect) const;
  // The canvas on this object that no canvas is above, or nullptr.
  const Canvas* ownRootCanvas() const;

  static void describe(TypeBuilder<RectTransform>& t);
  void onCreate() override;

 private:
  RectTransform* parentRect() const;
  Vec2 anchorReference() const;  // the anchors' reference point in the parent's space
  Vec2 referenceIn(const Rect& parentRect) const;
  Vec2 sizeIn(Vec2 parentSize) const;
  void syncFromTransform() const;
  void place() const;
  void placeAt(Vec2 reference) const;
  // Looks up the parent's rect and this object's canvas again after the tree changed.
  void recache() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_{0, 0};  // canvas units; moves of the transform update it
  Vec2 sizeDelta_{100, 100};     // canvas units

  // What layout last wrote, to tell its own writes from other movers'.
  mutable bool placed_ = false;
  mutable Vec2 written_{0, 0};
  mutable Vec2 reference_{0, 0};

  // Lookups, valid while the engine's structure version is the one seen.
  mutable uint64_t seenStructure_ = 0;
  mutable RectTransform* parentRect_ = nullptr;
  mutable const Canvas* rootCanvas_ = nullptr;
};

}  // namespace bl
