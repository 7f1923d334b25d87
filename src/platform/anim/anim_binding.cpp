/*
 * Carries values between animation curves and one object: fromSample turns a sample into a pose,
 * and write puts it on the transform or hands it to a setter hook. For relative curves captureRest
 * has to run before the first write, or the rest pose would already contain animation.
 */
#include "platform/anim/anim_binding.h"

namespace bl {

bool AnimBinding::writable() const {
  if (!target_) return false;
  if (property_ == AnimProperty::ColorAlpha) return static_cast<bool>(alpha_);
  if (property_ == AnimProperty::TextureOffset) return static_cast<bool>(offset_);
  return true;
}

void AnimBinding::captureRest() {
  rest_ = isTransformProperty(property_) ? current() : std::nullopt;
}

PoseValue AnimBinding::fromSample(const AnimCurve& curve, Vec3 sample) const {
  // Without a rest pose a relative curve is taken as absolute. With rest position (1, 0, 0), the
  // sample (0, 2, 0) gives (1, 2, 0).
  const bool relative = curve.relative && rest_;
  switch (property_) {
    case AnimProperty::Position:
      return {relative ? rest_->v + sample : sample, {}};
    case AnimProperty::Rotation:
      return {{}, relative ? rest_->q * fromEuler(sample) : fromEuler(sample)};
    case AnimProperty::Scale:
      return {relative ? scale(rest_->v, sample) : sample, {}};
    case AnimProperty::ColorAlpha:
      return {{sample.x, 0, 0}, {}};
    case AnimProperty::TextureOffset:
      return {{sample.x, sample.y, 0}, {}};
  }
  return {};
}

std::optional<PoseValue> AnimBinding::current() const {
  Object* o = target_.get();
  if (!o) return std::nullopt;
  const Transform& t = o->transform();
  switch (property_) {
    case AnimProperty::Position:
      return PoseValue{t.localPosition(), {}};
    case AnimProperty::Rotation:
      return PoseValue{{}, t.localRotation()};
    case AnimProperty::Scale:
      return PoseValue{t.localScale(), {}};
    case AnimProperty::ColorAlpha:
    case AnimProperty::TextureOffset:
      return written_;
  }
  return std::nullopt;
}

void AnimBinding::write(const PoseValue& value, uint8_t axes) {
  Object* o = target_.get();
  if (!o) return;
  Transform& t = o->transform();
  // Bit i of axes lets component i through: axes 5 (binary 101) sets x and z and keeps the present
  // y.
  auto masked = [axes](Vec3 now, Vec3 wanted) {
    for (int i = 0; i < 3; ++i) {
      if (axes & (1 << i)) now[i] = wanted[i];
    }
    return now;
  };
  switch (property_) {
    case AnimProperty::Position:
      t.setLocalPosition(masked(t.localPosition(), value.v));
      break;
    case AnimProperty::Rotation:
      // Rotation is written whole, whatever axes says; checkClip accepts nothing but the full mask
      // for it.
      t.setLocalRotation(value.q);
      break;
    case AnimProperty::Scale:
      t.setLocalScale(masked(t.localScale(), value.v));
      break;
    case AnimProperty::ColorAlpha:
      // Leaves before written_ is set, so current() does not report a value that nothing received.
      if (!alpha_) return;
      alpha_(value.v.x);
      break;
    case AnimProperty::TextureOffset:
      if (!offset_) return;
      offset_({value.v.x, value.v.y});
      break;
  }
  written_ = value;
  lastAxes_ = axes;
}

}  // namespace bl
