/*
 * Evaluates clips and checks them. clipTime maps the time spent in a state to a time in the clip,
 * and sample then reads a curve at that time. Sampling relies on keys sorted by time without
 * testing it; checkClip is what reports keys out of order, along with every other problem it finds
 * instead of stopping at the first.
 */
#include "platform/anim/anim_clip.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

namespace bl {

std::string_view interpolationName(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::Linear:
      return "linear";
    case Interpolation::Step:
      return "step";
    case Interpolation::Smooth:
      return "smooth";
  }
  return "?";
}

std::optional<Interpolation> interpolationFromName(std::string_view name) {
  for (Interpolation i : {Interpolation::Linear, Interpolation::Step, Interpolation::Smooth}) {
    if (interpolationName(i) == name) return i;
  }
  return std::nullopt;
}

Vec3 AnimCurve::sample(float seconds) const {
  if (keys.empty()) return {};
  // Written as a negation so that a NaN time also gives the first key. It would otherwise fail
  // both end tests and make the search below return the end.
  if (!(seconds > keys.front().time)) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // Finds the first key later than seconds; the two tests above ensure that it exists and has a
  // key before it. With keys at 0, 1, 1 and 2, time 1 picks the second key at 1, so equal times
  // make a jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                               [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  float span = b.time - a.time;
  // The span test also guards the division below.
  if (interpolation == Interpolation::Step || !(span > 0)) return a.value;
  float u = (seconds - a.time) / span;
  // Eases in and out with no slope at either key: u = 0.25 becomes 0.15625, and 0.5 stays 0.5.
  if (interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
  return lerpUnclamped(a.value, b.value, u);
}

float AnimClip::duration() const {
  // A given length wins over the keys, even when some of them lie after it.
  if (length > 0) return length;
  float end = 0;
  for (const AnimCurve& c : curves) {
    if (!c.keys.empty()) end = std::max(end, c.keys.back().time);
  }
  return end;
}

float AnimClip::clipTime(float stateSeconds) const {
  float d = duration();
  // A clip with no length, such as one with a single key at 0, stays at 0 and never reaches repeat
  // with a zero period.
  if (!(d > 0)) return 0;
  if (loop) return repeat(stateSeconds, d);
  return std::clamp(stateSeconds, 0.0f, d);
}

namespace {
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

std::vector<ClipProblem> checkClip(const AnimClip& clip) {
  std::vector<ClipProblem> problems;
  if (!std::isfinite(clip.length) || clip.length < 0) {
    problems.push_back({-1, -1, "length", "length must be 0 or more seconds, not " + number(clip.length)});
  }
  // Axes are not part of the pair, so separate x and y curves for one object's position count as
  // duplicates.
  std::set<std::pair<std::string, AnimProperty>> seen;
  for (int c = 0; c < static_cast<int>(clip.curves.size()); ++c) {
    const AnimCurve& curve = clip.curves[c];
    std::string what = "'" + std::string(animPropertyName(curve.property)) + "' of " +
                       (curve.path.empty() ? std::string("the object itself") : "'" + curve.path + "'");
    if (!seen.insert({curve.path, curve.property}).second) {
      problems.push_back({c, -1, "", "a second curve for " + what});
    }
    if (curve.relative && !isTransformProperty(curve.property)) {
      problems.push_back({c, -1, "relative", "only position, rotation and scale can be relative"});
    }
    bool axesApply = curve.property == AnimProperty::Position || curve.property == AnimProperty::Scale;
    // Refuses a mask with no axis, one with bits beyond the three axes, and a partial one on a
    // property that cannot be split.
    if ((curve.axes & kAllAxes) == 0 || (curve.axes & ~kAllAxes) || (!axesApply && curve.axes != kAllAxes)) {
      problems.push_back({c, -1, "axes", "axes apply to position and scale only, and need one of x, y, z"});
    }
    if (curve.keys.empty()) problems.push_back({c, -1, "keys", "a curve needs at least one key"});
    for (int k = 0; k < static_cast<int>(curve.keys.size()); ++k) {
      const AnimKey& key = curve.keys[k];
      if (!std::isfinite(key.time) || key.time < 0) {
        problems.push_back({c, k, "t", "key time must be 0 or more seconds"});
      } else if (k > 0 && key.time < curve.keys[k - 1].time) {
        problems.push_back({c, k, "t",
                            "key times must not go backwards (" + number(key.time) + " s after " +
                                number(curve.keys[k - 1].time) + " s)"});
      }
      if (!finite(key.value)) problems.push_back({c, k, "v", "key value is not a finite number"});
    }
  }
  return problems;
}

std::string problemText(const ClipProblem& problem) {
  std::string where;
  // An index of -1 means the problem belongs to no curve or key. Curve 2, key 0 and field "t" give
  // "curve 2, key 0, t: " before the message.
  if (problem.curve >= 0) where += "curve " + std::to_string(problem.curve);
  if (problem.key >= 0) where += ", key " + std::to_string(problem.key);
  if (!problem.field.empty()) where += (where.empty() ? "" : ", ") + problem.field;
  return where.empty() ? problem.message : where + ": " + problem.message;
}

}  // namespace bl
