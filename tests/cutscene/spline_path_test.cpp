// The interpolator and its controller on marker paths: timing, ends, modes,
// refusals and the long frames that once carried the camera past a segment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cutscene_fixture.h"

namespace busline {
namespace {

using test::CutsceneFixture;
using test::PathEndCounter;

// Runs whole frames of equal length, so a test reaches a given moment by counting frames: 2 s is
// 128 of them.
void stepFrames(CutsceneFixture& f, int frames) {
  for (int k = 0; k < frames; ++k) f.engine.runFrame(test::kLevelFrame);
}

constexpr int kFramesPerSecond = 64;  // test::kLevelFrame

TEST(SplinePathTest, FiveMarkersRunTheirDurationAndEndOnceAtTheLastOrBackAtTheFirst) {
  struct Case {
    bool autoClose;
    std::vector<float> times;  // of the nodes after preparation
    int endMarker;
  };
  // The first and last node are doubled, so the curve has a neighbour on both sides at its ends:
  // five markers give seven nodes. Open, 8 s over four segments is 2 s each. Closed, the way back
  // to marker 0 is a fifth segment, so each takes 8 / 5 = 1.6 s and there are eight nodes.
  for (const Case& c :
       {Case{false, {0, 0, 2, 4, 6, 8, 8}, 4}, Case{true, {0, 0, 1.6f, 3.2f, 4.8f, 6.4f, 8, 8}, 0}}) {
    const std::string what = c.autoClose ? "closed" : "open";
    CutsceneFixture f;
    PathEndCounter* reports = f.makeReportReceiver();
    SplineController* controller = f.makeCamera();
    bl::Object* root = f.makePath("Markers", {{0, 5, 0}, {20, 5, 0}, {20, 5, 20}, {0, 5, 20}, {-10, 5, 10}});
    controller->SplineRoot = root;
    controller->Duration = 8;
    controller->AutoClose = c.autoClose;
    ASSERT_TRUE(controller->FollowSpline()) << what;
    const SplineInterpolator& interp = *controller->mSplineInterp;
    // Stops the test on a wrong count, since the loop below indexes the nodes by the expected
    // times.
    ASSERT_EQ(interp.mNodes.size(), c.times.size()) << what;
    for (size_t k = 0; k < c.times.size(); ++k)
      EXPECT_NEAR(interp.mNodes[k].Time, c.times[k], 1e-5f) << what << k;

    if (!c.autoClose) {
      stepFrames(f, 2 * kFramesPerSecond);
      EXPECT_LT(bl::distance(controller->transform().position(), {20, 5, 0}), 1e-3f)
          << what << ": marker 1 at 2 s";
      // 128 + 383 = 511 frames, one short of the 512 that make 8 s, so the next single frame is
      // the one that must end the path.
      stepFrames(f, 6 * kFramesPerSecond - 1);
    } else {
      stepFrames(f, 8 * kFramesPerSecond - 1);
    }
    EXPECT_EQ(interp.mState, "Once") << what << " just before 8 s";
    EXPECT_EQ(reports->count, 0) << what;
    stepFrames(f, 1);
    EXPECT_EQ(interp.mState, "Stopped") << what << " at 8 s";
    // The end is read from the marker itself: child 4 for the open path, child 0 for the closed
    // one, which returns to its start.
    const bl::Vec3 end = root->transform().child(c.endMarker)->position();
    EXPECT_LT(bl::distance(controller->transform().position(), end), 1e-3f) << what;
    // Two more seconds after the stop give a repeated report or a drifting camera time to show.
    stepFrames(f, 2 * kFramesPerSecond);
    EXPECT_EQ(reports->count, 1) << what << ": the end is reported once";
    EXPECT_LT(bl::distance(controller->transform().position(), end), 1e-3f)
        << what << ": a stopped path stays";
  }
}

TEST(SplinePathTest, FramesLongerThanSegmentsKeepTheCameraOnThePath) {
  CutsceneFixture f;
  PathEndCounter* reports = f.makeReportReceiver();
  SplineController* controller = f.makeCamera();
  // A zigzag: on a straight, evenly spaced path running past a segment's end happens to look right.
  controller->SplineRoot =
      f.makePath("Markers", {{0, 5, 0}, {10, 5, 10}, {20, 5, 0}, {30, 5, 10}, {40, 5, 0}});
  controller->Duration = 0.4f;  // 0.1 s per segment
  ASSERT_TRUE(controller->FollowSpline());
  // 0.333 s at 0.1 s per segment is 3.33 segments, so the camera belongs a third of the way from x
  // = 30 to x = 40. Advancing by one segment per frame would leave it evaluating an earlier
  // segment far beyond its end.
  f.engine.runFrame(1.0 / 3);  // the longest frame: past three segments at once
  const bl::Vec3 p = controller->transform().position();
  EXPECT_GE(p.x, 30) << "in the fourth segment";
  EXPECT_LE(p.x, 40) << "not beyond the last marker";
  // The markers zigzag between z = 0 and z = 10, so a segment carried on past its end leaves this
  // band; the 0.01 is for rounding.
  EXPECT_GE(p.z, -0.01f);
  EXPECT_LE(p.z, 10.01f);
  EXPECT_NEAR(p.y, 5, 1e-4f);
  // The second frame brings the time to 0.667 s, past the 0.4 s duration, and must put the camera
  // exactly on the last marker.
  f.engine.runFrame(1.0 / 3);
  EXPECT_EQ(controller->mSplineInterp->mState, "Stopped");
  EXPECT_LT(bl::distance(controller->transform().position(), {40, 5, 0}), 1e-3f);
  EXPECT_EQ(reports->count, 1);
}

TEST(SplinePathTest, CallsOutsideTheResetStateAreRefusedWithNothingChanged) {
  CutsceneFixture f;
  auto* interp = f.engine.createObject("Mover")->addComponent<SplineInterpolator>();
  for (int k = 0; k < 3; ++k)
    interp->AddPoint({static_cast<float>(k), 0, 0}, {}, static_cast<float>(k), {0, 1});
  ASSERT_TRUE(interp->StartInterpolation(nullptr, false, eWrapMode::ONCE, false, nullptr));
  // Counted after the start, because starting adds the doubled end nodes; the refused calls are
  // compared with this number.
  const size_t nodes = interp->mNodes.size();

  struct Case {
    const char* error;
    std::function<bool()> call;
  };
  // The calls share one started interpolator, so each case relies on the one before having changed
  // nothing.
  const std::vector<Case> cases{
      {"Cannot add points after start",
       [&] {
         return interp->AddPoint({9, 9, 9}, {}, 9, {0, 1});
       }},
      {"Cannot change mode after start", [&] { return interp->SetAutoCloseMode(5); }},
      {"Cannot change mode after start", [&] { return interp->SetExplicitMode(); }},
      {"First reset, add points and then call here",
       [&] { return interp->StartInterpolation(nullptr, true, eWrapMode::LOOP, false, nullptr); }},
  };
  for (const Case& c : cases) {
    // Two cases expect the same message, so without clearing the log the second would pass on the
    // error left by the first.
    f.engine.log().clear();
    EXPECT_FALSE(c.call()) << c.error;
    EXPECT_TRUE(f.loggedError(c.error)) << c.error;
    EXPECT_EQ(interp->mNodes.size(), nodes) << c.error;
    EXPECT_EQ(interp->mState, "Once") << c.error;
    EXPECT_EQ(interp->mEndPointsMode, eEndPointsMode::AUTO) << c.error;
  }
}

TEST(SplinePathTest, TooFewPointsAreRefusedAfterTheStateChangedAndNeverMove) {
  struct Case {
    int points;
    bool explicitEnds;
    bool moves;
  };
  // The cases sit on both sides of each limit: with automatic ends 1 point is refused and 2 are
  // enough, with explicit ends 3 are refused and 4 are enough.
  for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{3, true, false},
                       Case{2, false, true}, Case{4, true, true}}) {
    const std::string what = std::to_string(c.points) + (c.explicitEnds ? " explicit" : " auto");
    CutsceneFixture f;
    PathEndCounter* reports = f.makeReportReceiver();
    auto* interp = f.engine.createObject("Mover")->addComponent<SplineInterpolator>();
    for (int k = 0; k < c.points; ++k) {
      interp->AddPoint({10.0f * static_cast<float>(k), 0, 0}, {}, static_cast<float>(k), {0, 1});
    }
    // The mode has to be chosen before StartInterpolation, which locks it. Explicit ends take the
    // outer points as given instead of doubling them, hence the higher minimum.
    if (c.explicitEnds) interp->SetExplicitMode();
    EXPECT_EQ(interp->StartInterpolation(nullptr, false, eWrapMode::ONCE, false, nullptr), c.moves) << what;
    // Holds for the refused cases too: the state has already left reset when the points are
    // counted, so "Once" does not prove that a path is running.
    EXPECT_EQ(interp->mState, "Once") << what;
    EXPECT_EQ(f.loggedError("Invalid number of points"), !c.moves) << what;
    // Half a second is enough to leave the origin but short of the 1 s the two-point path takes,
    // so no end may be reported yet.
    stepFrames(f, kFramesPerSecond / 2);
    EXPECT_EQ(interp->transform().position() != bl::Vec3{}, c.moves) << what;
    EXPECT_EQ(reports->count, 0) << what;
  }
}

TEST(SplinePathTest, BadDurationsAndMissingMarkersDoNotStartThePath) {
  struct Case {
    float duration;
    bool markersOn;
    bool error;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN is a case of its own because every ordered comparison with it is false: a plain test for
  // duration <= 0 would let it through. Switched-off markers also stop the start, but without an
  // error about the duration.
  for (const Case c :
       {Case{0, true, true}, Case{-2, true, true}, Case{nan, true, true}, Case{5, false, false}}) {
    const std::string what = "duration " + std::to_string(c.duration) + (c.markersOn ? "" : ", markers off");
    CutsceneFixture f;
    SplineController* controller = f.makeCamera();
    controller->SplineRoot = f.makeStraightPath("Markers", 4);
    controller->SplineRoot->setActive(c.markersOn);
    controller->Duration = c.duration;
    EXPECT_FALSE(controller->FollowSpline()) << what;
    EXPECT_EQ(f.loggedError("Duration"), c.error) << what;
    stepFrames(f, 4);
    // The straight path lies at y = 5, so a path that had started would have moved the camera off
    // the origin.
    EXPECT_EQ(controller->transform().position(), bl::Vec3{}) << what;
  }
}

TEST(SplinePathTest, MarkerOrientationsAndTheLookAtTarget) {
  CutsceneFixture f;
  SplineController* controller = f.makeCamera();
  controller->SplineRoot = f.makePath("Markers", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 180);
  controller->Duration = 2;
  controller->OrientationMode = eOrientationMode::TANGENT;
  ASSERT_TRUE(controller->FollowSpline());
  // Because of the doubled ends, nodes 1, 2 and 3 are markers 0, 1 and 2.
  const auto& nodes = controller->mSplineInterp->mNodes;  // the ends doubled
  auto forward = [](bl::Quat q) { return q * bl::Vec3::forward(); };
  EXPECT_LT(bl::distance(forward(nodes[1].Rot), {1, 0, 0}), 1e-4f) << "towards the second marker";
  EXPECT_LT(bl::distance(forward(nodes[2].Rot), {0, 0, 1}), 1e-4f) << "towards the third marker";
  // There is no marker after the last to look towards, so it keeps the 180 degree turn given to
  // makePath, which faces -z.
  EXPECT_LT(bl::distance(forward(nodes[3].Rot), {0, 0, -1}), 1e-4f) << "the last keeps its own rotation";

  bl::Object* focus = f.engine.createObject("Focus");
  // Well below the path, so facing the target cannot be confused with facing along the path or
  // with a marker's rotation.
  focus->transform().setPosition({5, -20, 5});
  controller->lookAtTarget = true;
  controller->target = focus;
  ASSERT_TRUE(controller->FollowSpline());
  stepFrames(f, kFramesPerSecond / 2);
  // Measured from where the camera stands after half a second, so the rotation must follow the
  // moving position and not stay as it was at the start.
  const bl::Vec3 toFocus = bl::normalized(focus->transform().position() - controller->transform().position());
  EXPECT_LT(bl::distance(controller->transform().forward(), toFocus), 1e-3f);
}

TEST(SplinePathTest, OppositeSignedEqualRotationsTurnTheShortWay) {
  CutsceneFixture f;
  auto* interp = f.engine.createObject("Mover")->addComponent<SplineInterpolator>();
  const bl::Quat q = bl::angleAxis(60, {0, 1, 0});
  const bl::Quat minusQ{-q.x, -q.y, -q.z, -q.w};
  interp->AddPoint({0, 0, 0}, q, 0, {0, 1});
  // Same rotation as q with all signs turned. Blending the components of q and -q directly would
  // pass through zero or swing the long way round.
  interp->AddPoint({10, 0, 0}, minusQ, 1, {0, 1});
  interp->AddPoint({20, 0, 0}, q, 2, {0, 1});
  ASSERT_TRUE(interp->StartInterpolation(nullptr, true, eWrapMode::ONCE, false, nullptr));
  // A positive dot product means neighbouring nodes lie on the same half of the sphere, so
  // preparation must have flipped the sign of one of them.
  for (size_t k = 1; k < interp->mNodes.size(); ++k) {
    EXPECT_GT(bl::dot(interp->mNodes[k].Rot, interp->mNodes[k - 1].Rot), 0) << "node " << k;
  }
  // Four steps of 16 frames cover the first segment, 0 to 1 s. Both its ends are the same
  // rotation, so the mover should hardly turn in between.
  for (int k = 0; k < 4; ++k) {
    stepFrames(f, kFramesPerSecond / 4);
    EXPECT_LT(bl::angle(interp->transform().rotation(), q), 0.5f) << "at " << (k + 1) * 0.25 << " s";
  }
}

TEST(SplinePathTest, PositionsAtTimesForDrawingAndLoopingPaths) {
  CutsceneFixture f;
  PathEndCounter* reports = f.makeReportReceiver();
  SplineController* controller = f.makeCamera();
  controller->SplineRoot = f.makeStraightPath("Markers", 4);  // x = 0, 10, 20, 30
  controller->Duration = 3;
  controller->WrapMode = eWrapMode::LOOP;
  ASSERT_TRUE(controller->FollowSpline());
  const SplineInterpolator& interp = *controller->mSplineInterp;
  struct At {
    float time, x;
  };
  // Three segments in 3 s make 1 s each. Times before the start or after the end give the first or
  // last marker, so -1 yields x = 0 and 7 yields x = 30, even though the path loops.
  for (const At a : {At{-1, 0}, At{0, 0}, At{1, 10}, At{2, 20}, At{3, 30}, At{7, 30}}) {
    EXPECT_LT(bl::distance(interp.GetHermiteAtTime(a.time), {a.x, 5, 0}), 1e-3f) << "at " << a.time << " s";
  }
  const float mid = interp.GetHermiteAtTime(1.5f).x;
  EXPECT_GT(mid, 10);
  EXPECT_LT(mid, 20);

  // 200 frames are 3.125 s, which leaves about 0.125 s of the second round: under the 0.2 s limit,
  // and at roughly 10 units per second well under x = 5.
  stepFrames(f, 3 * kFramesPerSecond + 8);
  EXPECT_EQ(interp.mState, "Loop");
  EXPECT_LT(interp.mCurrentTime, 0.2f) << "started again";
  EXPECT_LT(controller->transform().position().x, 5);
  EXPECT_EQ(reports->count, 0) << "a looping path never ends";
}

TEST(SplinePathTest, HideOnExecuteSwitchesTheMarkersOffOnTheFirstFrame) {
  CutsceneFixture f;
  bl::Object* root = f.makeStraightPath("Markers", 3);
  bl::Object* camera = f.engine.createObject("Camera");
  camera->addComponent<SplineInterpolator>();
  auto* controller = camera->addComponent<SplineController>();
  controller->SplineRoot = root;
  // Two components can hide a path: the controller its own root, and SplinePathProps a root that
  // no controller here follows.
  auto* props = f.engine.createObject("Props")->addComponent<SplinePathProps>();
  bl::Object* other = f.makeStraightPath("Other", 3);
  props->SplineRoot = other;
  stepFrames(f, 1);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FALSE(controller->FollowSpline()) << "switched-off markers are not collected";
}

}  // namespace
}  // namespace busline
