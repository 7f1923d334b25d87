#pragma once
// The framebuffer a frame is drawn into before it reaches the window or the
// offscreen context: multisampled when anti-aliasing is on, resolved into a
// plain one that screen grabs read and that is copied out to be shown.
#include "platform/render/pixel_size.h"

namespace bl {

class ScreenTarget {
 public:
  ScreenTarget() = default;
  ~ScreenTarget();
  ScreenTarget(const ScreenTarget&) = delete;
  ScreenTarget& operator=(const ScreenTarget&) = delete;

  // Remakes the buffers when the size or sample count changed; false when the GPU refuses them.
  bool ensure(PixelSize size, int samples);
  unsigned drawFramebuffer() const { return samples_ > 0 ? msaaFbo_ : resolvedFbo_; }
  unsigned resolvedFramebuffer() const { return resolvedFbo_; }
  PixelSize size() const { return size_; }
  int samples() const { return samples_; }
  // Multisampled pixels into the resolved framebuffer.
  void resolve();
  // The resolved picture into another framebuffer of the same size (0 = the window).
  void copyTo(unsigned framebuffer);

 private:
  void release();

  PixelSize size_;
  int samples_ = -1;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned resolvedFbo_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;
};

}  // namespace bl
