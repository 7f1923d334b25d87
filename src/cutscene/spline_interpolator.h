#pragma once
// Moves its object along a Catmull-Rom curve through timed control points and
// turns it by squad of the points' rotations or towards a look-at target. The
// end of a path that runs once is reported with "PathCompleted" to the object
// named "Scene Manager", where the cut-scene director listens.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_registry.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace busline {

enum class eEndPointsMode { AUTO = 0, AUTOCLOSED = 1, EXPLICIT = 2 };
enum class eWrapMode { ONCE = 0, LOOP = 1 };
enum class eOrientationMode { NODE = 0, TANGENT = 1 };

class SplineInterpolator : public bl::Component {
 public:
  struct SplineNode {
    bl::Vec3 Point;
    bl::Quat Rot;
    float Time = 0;   // s from the start of the path
    bl::Vec2 EaseIO;  // ease-in and ease-out bounds of the segment that starts here
  };

  // The object the end of a path is reported to.
  static constexpr const char* kDirectorName = "Scene Manager";

  eEndPointsMode mEndPointsMode = eEndPointsMode::AUTO;
  std::vector<SplineNode> mNodes;
  std::string mState;  // "", "Reset", "Once", "Loop" or "Stopped"
  bool mRotations = false;
  bool mLookAtTarget = false;
  bl::Ref<bl::Object> mTarget;
  std::function<void()> mOnEndCallback;
  float mCurrentTime = 0;  // s since the start of the path
  int mCurrentIdx = 1;     // node that starts the current segment

  void Reset();
  // These four refuse (false, with the error logged) outside the "Reset" state.
  bool AddPoint(bl::Vec3 pos, bl::Quat quat, float timeInSeconds, bl::Vec2 easeInOut);
  bool SetAutoCloseMode(float joiningPointTime);
  bool SetExplicitMode();
  // True when the path will move the object.
  bool StartInterpolation(std::function<void()> endCallback, bool bRotations, eWrapMode mode,
                          bool lookAtTarget, bl::Ref<bl::Object> lookTarget);
  bl::Vec3 GetHermiteAtTime(float timeParam) const;
  // Started with enough nodes and not yet at its end.
  bool isMoving() const;

  void onCreate() override;
  void everyFrame() override;

  static void describe(bl::TypeBuilder<SplineInterpolator>& t);

 private:
  bool refuseUnlessReset(const char* error);
  void failWith(const std::string& error);
  void finishPath();
  // Fraction of segment i reached at `time`, eased by the segment's bounds; 0..1.
  float easedFraction(int i, float time) const;
  bl::Vec3 GetHermiteInternal(int i, float t) const;
  bl::Quat GetSquad(int i, float t) const;
};

}  // namespace busline
