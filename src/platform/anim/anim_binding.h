#pragma once
// One animated property of one object, shared by every curve of a
// controller that animates it. It keeps the pose the target had before the
// animator took it over: relative curves build on it, and it is given back
// when no state animates the property any more.
#include <optional>
#include <string>

#include "platform/anim/anim_clip.h"
#include "platform/anim/anim_property.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace bl {

class AnimBinding {
 public:
  AnimBinding(std::string path, AnimProperty property) : path_(std::move(path)), property_(property) {}

  const std::string& path() const { return path_; }
  AnimProperty property() const { return property_; }

  void setTarget(Object* target) { target_ = target; }
  void setHook(ColorAlphaSetter alpha) { alpha_ = std::move(alpha); }
  void setHook(TextureOffsetSetter offset) { offset_ = std::move(offset); }
  Object* target() const { return target_.get(); }
  // The target lives and, for alpha and offsets, something takes the value.
  bool writable() const;

  // Remembers the target's pose now (transforms only: nothing reads alpha or offsets back).
  void captureRest();
  const std::optional<PoseValue>& rest() const { return rest_; }

  // The value a curve sample stands for: relative samples build on the rest pose.
  PoseValue fromSample(const AnimCurve& curve, Vec3 sample) const;
  // Transforms read back; alpha and offsets as last written, none before.
  std::optional<PoseValue> current() const;
  void write(const PoseValue& value, uint8_t axes);
  uint8_t lastAxes() const { return lastAxes_; }

  // Book-keeping of the animator that owns it.
  bool resolved = false;  // target and hook looked up
  int users = 0;          // layers whose current state animates it

 private:
  std::string path_;
  AnimProperty property_;
  Ref<Object> target_;
  ColorAlphaSetter alpha_;
  TextureOffsetSetter offset_;
  std::optional<PoseValue> rest_;
  std::optional<PoseValue> written_;
  uint8_t lastAxes_ = kAllAxes;
};

}  // namespace bl
