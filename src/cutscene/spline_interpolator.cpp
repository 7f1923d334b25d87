/*
 * Plays a list of timed nodes as a smooth movement. The owner calls Reset, adds points in time
 * order, may choose an end mode, and then starts; mState guards that order. By then the list
 * carries one extra node at each end, which only shapes the curve, so the path itself runs from
 * node 1 to node size - 2. Each frame advances the clock, finds the current segment, eases the
 * fraction within it and sets position and rotation from the four nodes around it.
 */
#include "cutscene/spline_interpolator.h"

#include <cmath>

#include "cutscene/math_utils.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace busline {

namespace {

constexpr int kMovingNodeCount = 4;  // a segment needs a node before and after it

}  // namespace

void SplineInterpolator::describe(bl::TypeBuilder<SplineInterpolator>& t) {
  t.field("mEndPointsMode", &SplineInterpolator::mEndPointsMode)
      .field("mRotations", &SplineInterpolator::mRotations)
      .field("mLookAtTarget", &SplineInterpolator::mLookAtTarget)
      .field("mTarget", &SplineInterpolator::mTarget)
      .readout("mState", [](const SplineInterpolator& s) { return s.mState; })
      .readout("mCurrentTime", [](const SplineInterpolator& s) { return s.mCurrentTime; })
      .readout("mCurrentIdx", [](const SplineInterpolator& s) { return s.mCurrentIdx; })
      .readout("nodeCount", [](const SplineInterpolator& s) { return static_cast<int>(s.mNodes.size()); });
}

// mState begins as an empty string, in which AddPoint would refuse; this opens the component for
// its first points.
void SplineInterpolator::onCreate() {
  Reset();
}

// The look-at settings and the end callback stay as they were until StartInterpolation replaces
// them.
void SplineInterpolator::Reset() {
  mNodes.clear();
  mState = "Reset";
  mCurrentIdx = 1;
  mCurrentTime = 0;
  mRotations = false;
  mEndPointsMode = eEndPointsMode::AUTO;
}

void SplineInterpolator::failWith(const std::string& error) {
  engine().log().error("SplineInterpolator on '" + object().path() + "': " + error);
}

bool SplineInterpolator::refuseUnlessReset(const char* error) {
  if (mState == "Reset") return false;
  failWith(error);
  return true;
}

bool SplineInterpolator::AddPoint(bl::Vec3 pos, bl::Quat quat, float timeInSeconds, bl::Vec2 easeInOut) {
  if (refuseUnlessReset("Cannot add points after start")) return false;
  mNodes.push_back({pos, quat, timeInSeconds, easeInOut});
  return true;
}

// Needs all points added beforehand. Markers A, B, C become six nodes: a front helper, A, B, C, A
// again at joiningPointTime, and a back helper.
bool SplineInterpolator::SetAutoCloseMode(float joiningPointTime) {
  if (refuseUnlessReset("Cannot change mode after start")) return false;
  if (mNodes.empty()) return true;  // nothing to close; starting refuses the path
  mEndPointsMode = eEndPointsMode::AUTOCLOSED;
  SplineNode joining = mNodes.front();
  joining.Time = joiningPointTime;
  mNodes.push_back(joining);

  const bl::Vec3 first = mNodes[0].Point, second = mNodes[1].Point;
  const bl::Vec3 last = mNodes.back().Point, beforeLast = mNodes[mNodes.size() - 2].Point;
  const bl::Vec3 initialDirection = bl::normalized(second - first);
  const bl::Vec3 endDirection = bl::normalized(beforeLast - last);
  const float firstLength = bl::length(second - first);
  const float lastLength = bl::length(beforeLast - last);

  SplineNode front = mNodes.front();
  // The front helper lies from the first point towards the last marker, the back helper towards
  // the second. The tangents on both sides of the join then point the same way, so the path closes
  // without a corner. With A (0,0), B (2,0), C (0,1) the helpers are (0,2) and (1,0), and the
  // tangents (1,-1) and (0.5,-0.5).
  front.Point = first + endDirection * firstLength;
  SplineNode back = mNodes.back();
  back.Point = first + initialDirection * lastLength;
  mNodes.insert(mNodes.begin(), front);
  mNodes.push_back(back);
  return true;
}

bool SplineInterpolator::SetExplicitMode() {
  if (refuseUnlessReset("Cannot change mode after start")) return false;
  mEndPointsMode = eEndPointsMode::EXPLICIT;
  return true;
}

bool SplineInterpolator::StartInterpolation(std::function<void()> endCallback, bool bRotations,
                                            eWrapMode mode, bool lookAtTarget,
                                            bl::Ref<bl::Object> lookTarget) {
  if (refuseUnlessReset("First reset, add points and then call here")) return false;
  // Set before the node checks, so even a refused start leaves the "Reset" state and needs a Reset
  // before new points.
  mState = mode == eWrapMode::LOOP ? "Loop" : "Once";
  mRotations = bRotations;
  mLookAtTarget = lookAtTarget;
  mTarget = std::move(lookTarget);
  mOnEndCallback = std::move(endCallback);

  if (mNodes.size() < 2) {
    failWith("Invalid number of points");
    return false;
  }
  if (mRotations) {
    for (size_t i = 1; i < mNodes.size(); ++i) {
      bl::Quat& q = mNodes[i].Rot;
      // q and -q are the same rotation, but Slerp does not pick the shorter way itself. Flipping
      // each node to agree with the one before keeps the object from turning the long way round.
      if (bl::dot(q, mNodes[i - 1].Rot) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    }
  }
  if (mEndPointsMode == eEndPointsMode::AUTO) {
    // Doubles the end points as the outer neighbours. This comes after the sign pass, so the
    // copies take over the corrected rotations.
    mNodes.insert(mNodes.begin(), mNodes.front());
    mNodes.push_back(mNodes.back());
  } else if (mEndPointsMode == eEndPointsMode::EXPLICIT && mNodes.size() <= 3) {
    failWith("Invalid number of points");
    return false;
  }
  return isMoving();
}

bool SplineInterpolator::isMoving() const {
  // The count matters as well as the state: a start refused for too few nodes still reads "Once"
  // or "Loop".
  return (mState == "Once" || mState == "Loop") && mNodes.size() >= kMovingNodeCount;
}

void SplineInterpolator::everyFrame() {
  if (!isMoving()) return;
  mCurrentTime += engine().time().deltaTime();
  const int count = static_cast<int>(mNodes.size());
  // A frame may pass several short segments: move on until the time falls inside one.
  while (mCurrentTime >= mNodes[static_cast<size_t>(mCurrentIdx + 1)].Time) {
    // The last segment starts at node count - 3. With 6 nodes the index runs from 1 to 3, and the
    // path ends at the time of node 4.
    if (mCurrentIdx < count - 3) {
      ++mCurrentIdx;
      continue;
    }
    if (mState == "Loop") {
      // The time beyond the end is dropped, and leaving the loop limits a frame to one wrap.
      mCurrentTime = 0;
      mCurrentIdx = 1;
      break;
    }
    finishPath();
    // The end handlers may already have refilled mNodes for the next path, so nothing after this
    // may rely on the old segment.
    return;
  }
  const int i = mCurrentIdx;
  const float u = easedFraction(i, mCurrentTime);
  transform().setPosition(GetHermiteInternal(i, u));
  if (mLookAtTarget) {
    if (mTarget) transform().lookAt(mTarget->transform().position());
  } else if (mRotations) {
    // The blended quaternion can drift from unit length, so it is normalised before use.
    transform().setRotation(bl::normalized(GetSquad(i, u)));
  }
}

void SplineInterpolator::finishPath() {
  // Must precede the callback and the message: either may start a new path on this component, and
  // a later "Stopped" would halt it.
  mState = "Stopped";
  transform().setPosition(mNodes[mNodes.size() - 2].Point);
  if (mOnEndCallback) mOnEndCallback();
  if (bl::Object* director = engine().find(kDirectorName)) director->sendMessage("PathCompleted");
}

float SplineInterpolator::easedFraction(int i, float time) const {
  const SplineNode& node = mNodes[static_cast<size_t>(i)];
  const float span = mNodes[static_cast<size_t>(i + 1)].Time - node.Time;
  // Two nodes with the same time count as a finished segment, which avoids dividing by zero.
  const float u = span > 0 ? (time - node.Time) / span : 1.0f;
  return MathUtils::Ease(u, node.EaseIO.x, node.EaseIO.y);
}

// Each tangent is half the difference between a node's two neighbours, so adjoining segments share
// it and the curve runs on smoothly. At t = 0.5 the weights are 0.5, 0.5, 0.125 and -0.125.
bl::Vec3 SplineInterpolator::GetHermiteInternal(int i, float t) const {
  const auto point = [this](int k) { return mNodes[static_cast<size_t>(k)].Point; };
  const bl::Vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
  const bl::Vec3 t1 = 0.5f * (p2 - p0), t2 = 0.5f * (p3 - p1);
  const float t2s = t * t, t3 = t2s * t;
  const float b1 = 2 * t3 - 3 * t2s + 1, b2 = 3 * t2s - 2 * t3, b3 = t3 - 2 * t2s + t, b4 = t3 - t2s;
  return b1 * p1 + b2 * p2 + b3 * t1 + b4 * t2;
}

// a2 is computed from the same three nodes as the next segment's a1, so both segments bend around
// their shared node in the same way.
bl::Quat SplineInterpolator::GetSquad(int i, float t) const {
  const auto rot = [this](int k) { return mNodes[static_cast<size_t>(k)].Rot; };
  const bl::Quat q0 = rot(i - 1), q1 = rot(i), q2 = rot(i + 1), q3 = rot(i + 2);
  const bl::Quat a1 = MathUtils::GetSquadIntermediate(q0, q1, q2);
  const bl::Quat a2 = MathUtils::GetSquadIntermediate(q1, q2, q3);
  return MathUtils::GetQuatSquad(t, q1, q2, a1, a2);
}

// Reads the curve without touching playback. It counts on the extra end nodes, which AUTO mode
// gets only in StartInterpolation.
bl::Vec3 SplineInterpolator::GetHermiteAtTime(float timeParam) const {
  const int count = static_cast<int>(mNodes.size());
  if (count < kMovingNodeCount) return count > 0 ? mNodes.back().Point : bl::Vec3{};
  if (timeParam >= mNodes[static_cast<size_t>(count - 2)].Time)
    return mNodes[static_cast<size_t>(count - 2)].Point;
  int c = 1;
  while (c < count - 2 && mNodes[static_cast<size_t>(c)].Time <= timeParam) ++c;
  // c stops at the first node later than timeParam, so the segment starts one before it. With
  // times 0, 0, 2, 4, 6, 6 and timeParam 3, c is 3 and i is 2. A time before the start is held in
  // segment 1.
  const int i = bl::clamp(c - 1, 1, count - 3);
  return GetHermiteInternal(i, easedFraction(i, timeParam));
}

}  // namespace busline
