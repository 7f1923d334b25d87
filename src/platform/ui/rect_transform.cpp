/*
 * Computes element sizes and positions from anchors, pivot and size delta, and converts between
 * element space and the screen. Sizes come down from the root canvas through the parents, while
 * positions are written into the transform's local x and y. The last written position and its
 * reference point are remembered, so a move made elsewhere is recognised and turned into an
 * anchored position. For this to work, syncFromTransform must run before an anchor, pivot or size
 * change and before the next placement. Parent and canvas lookups are cached until the engine's
 * structure version changes.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace bl {
namespace {

Vec2 xy(Vec3 v) { return {v.x, v.y}; }

Vec3 project(const Mat4& m, Vec2 p) { return m.transformPoint3x4({p.x, p.y, 0}); }

// Own space to screen for a root canvas: its rectangle covers the screen.
Mat4 canvasMatrix(const Canvas& canvas, Vec2 pivot) {
  const Vec2 screen = canvas.screenSize();
  const float s = canvas.scaleFactor();
  // Scaling applies first, then the shift to the pivot. With pivot (0.5, 0.5) on a 1920 by 1080
  // screen, the canvas origin lands at pixel (960, 540).
  return Mat4::translate({pivot.x * screen.x, pivot.y * screen.y, 0}) * Mat4::scale({s, s, s});
}

}  // namespace

void RectTransform::recache() const {
  const uint64_t structure = engine().structureVersion();
  if (seenStructure_ == structure) return;
  seenStructure_ = structure;
  Object* parent = object().parent();
  parentRect_ = parent ? parent->getComponent<RectTransform>() : nullptr;
  const Canvas* canvas = object().getComponent<Canvas>();
  rootCanvas_ = canvas && canvas->isRoot() ? canvas : nullptr;
}

RectTransform* RectTransform::parentRect() const {
  recache();
  return parentRect_;
}

const Canvas* RectTransform::ownRootCanvas() const {
  recache();
  return rootCanvas_;
}

Vec2 RectTransform::sizeIn(Vec2 parentSize) const {
  // With anchors 0 and 1 in a parent 800 wide, a delta of -20 gives 780. With equal anchors the
  // parent's share is zero and the delta is the size.
  return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
          parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 RectTransform::size() const {
  if (const Canvas* c = ownRootCanvas()) return c->size();
  const RectTransform* parent = parentRect();
  return sizeIn(parent ? parent->size() : Vec2{0, 0});
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::setSize(int axis, float value) {
  const RectTransform* parent = parentRect();
  const float parentSize = parent ? parent->size()[axis] : 0;
  Vec2 delta = sizeDelta_;
  // Solves sizeIn for the delta: a width of 500 in a parent 800 wide with anchors 0.25 and 0.75
  // needs 500 - 400 = 100.
  delta[axis] = value - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  setSizeDelta(delta);
}

Vec2 RectTransform::referenceIn(const Rect& r) const {
  // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.5 give 0.5, which
  // in a parent from -400 to 400 is 0.
  const Vec2 at{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {r.x + r.width * at.x, r.y + r.height * at.y};
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* parent = parentRect();
  return parent ? referenceIn(parent->rect()) : Vec2{0, 0};
}

void RectTransform::syncFromTransform() const {
  if (!placed_) return;
  const Vec2 now = xy(transform().localPosition());
  // The old reference is used because the move was made against it. With reference 10 and written
  // 15, a transform found at 22 gives an anchored position of 12.
  if (now != written_) anchoredPosition_ = now - reference_;
}

void RectTransform::place() const {
  // A root canvas has no place within a parent; canvasMatrix positions it instead.
  if (ownRootCanvas()) return;
  placeAt(anchorReference());
}

void RectTransform::placeAt(Vec2 reference) const {
  const Vec2 want = reference + anchoredPosition_;
  const Vec3 now = transform().localPosition();
  // Writes only on a real difference, and keeps z, which layout does not own.
  if (now.x != want.x || now.y != want.y) transform().setLocalPosition({want.x, want.y, now.z});
  written_ = want;
  reference_ = reference;
  placed_ = true;
}

void RectTransform::refresh() const {
  syncFromTransform();
  place();
}

Rect RectTransform::layOut(const Rect* parentRect) const {
  if (const Canvas* c = ownRootCanvas()) {
    const Vec2 s = c->size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
  }
  // Same order as refresh, but the parent's rectangle is handed in, so sizes need not be worked
  // out again up the tree. The caller must have laid out the parent first.
  syncFromTransform();
  placeAt(parentRect ? referenceIn(*parentRect) : Vec2{0, 0});
  const Vec2 s = sizeIn(parentRect ? Vec2{parentRect->width, parentRect->height} : Vec2{0, 0});
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchoredPosition() const {
  if (placed_) {
    const Vec2 now = xy(transform().localPosition());
    // Gives the value syncFromTransform would store, without storing it.
    if (now != written_) return now - reference_;
  }
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  // No sync first: the new value replaces any outside move not yet taken in.
  anchoredPosition_ = v;
  place();
}

void RectTransform::setAnchorMin(Vec2 v) {
  syncFromTransform();
  anchorMin_ = v;
  place();
}

void RectTransform::setAnchorMax(Vec2 v) {
  syncFromTransform();
  anchorMax_ = v;
  place();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  syncFromTransform();
  anchorMin_ = min;
  anchorMax_ = max;
  place();
}

void RectTransform::setPivot(Vec2 v) {
  syncFromTransform();
  pivot_ = v;
  place();
}

void RectTransform::setSizeDelta(Vec2 v) {
  syncFromTransform();
  sizeDelta_ = v;
  place();
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (Object* o = &object(); o; o = o->parent()) {
    // Keeps climbing after a match, so the outermost canvas wins over nested ones.
    if (Canvas* c = o->getComponent<Canvas>()) found = c;
  }
  return found;
}

Mat4 RectTransform::screenMatrix() const {
  std::vector<Object*> chain;
  int rootIndex = -1;
  for (Object* o = &object(); o; o = o->parent()) {
    chain.push_back(o);
    if (o->getComponent<Canvas>()) rootIndex = static_cast<int>(chain.size()) - 1;
  }
  // Without a canvas the ancestors' matrices are used as they stand, with no refresh here.
  if (rootIndex < 0) return transform().localToWorld();
  Object& root = *chain[rootIndex];
  const RectTransform* rootRect = root.getComponent<RectTransform>();
  Mat4 m = canvasMatrix(*root.getComponent<Canvas>(), rootRect ? rootRect->pivot() : Vec2{0.5f, 0.5f});
  // Goes from just below the root canvas down to this element, so that parents multiply from the
  // left. The root's own transform and everything above it are left out. Each rect is refreshed
  // before its local position is read, or a stale placement would enter the matrix.
  for (int i = rootIndex - 1; i >= 0; --i) {
    Object& o = *chain[i];
    if (const RectTransform* r = o.getComponent<RectTransform>()) r->refresh();
    const Transform& t = o.transform();
    m = m * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
  }
  return m;
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  const Mat4 m = screenMatrix();
  const Rect r = rect();
  return {xy(project(m, {r.x, r.y})), xy(project(m, {r.x, r.y + r.height})),
          xy(project(m, {r.x + r.width, r.y + r.height})), xy(project(m, {r.x + r.width, r.y}))};
}

Rect RectTransform::screenRect() const {
  const auto c = worldCorners();
  Vec2 lo = c[0], hi = c[0];
  // All four corners count because the element may be rotated: a 100 pixel square turned by 45
  // degrees needs a box about 141 wide.
  for (const Vec2& p : c) {
    lo = min(lo, p);
    hi = max(hi, p);
  }
  return Rect::fromMinMax(lo, hi);
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local) const {
  // The element's plane seen straight from the front: invert the xy part.
  const Mat4 m = screenMatrix();
  const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
  const float det = a * d - b * c;
  // A zero scale on x or y also ends here, and `local` is then left unchanged.
  if (std::abs(det) < 1e-8f) return false;
  const float x = screen.x - m(0, 3), y = screen.y - m(1, 3);
  // With scale 2 and offset (960, 540), screen point (1000, 540) gives x = 40, y = 0 and det = 4,
  // so local is (2 * 40 / 4, 0) = (20, 0).
  local = {(d * x - b * y) / det, (-c * x + a * y) / det};
  return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
  Vec2 local;
  if (!screenToLocal(screen, local)) return false;
  const Rect r = rect();
  // Tested in own space, so rotation and scale are respected; points on the edges count as inside.
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

// Nothing has been placed yet, so the sync does nothing and the stored anchored position overrides
// the transform's x and y.
void RectTransform::onCreate() { refresh(); }

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin_)
      .field("anchorMax", &RectTransform::anchorMax_)
      .field("pivot", &RectTransform::pivot_)
      .field("anchoredPosition", &RectTransform::anchoredPosition_)
      .field("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace bl
