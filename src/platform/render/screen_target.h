#pragma once
// The framebuffers a frame's 3D scene is drawn into before it reaches the
// window or the offscreen context: a multisampled one when MSAA is on,
// resolved into a plain one whose colour is a texture, so that a post pass
// (edge smoothing) can draw it on into the context's own framebuffer.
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
  // Where the 3D scene is drawn.
  unsigned drawFramebuffer() const { return samples_ > 0 ? msaaFbo_ : resolvedFbo_; }
  // The plain framebuffer: after resolve(), the picture.
  unsigned resolvedFramebuffer() const { return resolvedFbo_; }
  // Its colour as a texture, for a post pass.
  unsigned resolvedTexture() const { return resolvedColor_; }
  PixelSize size() const { return size_; }
  int samples() const { return samples_; }
  // Multisampled pixels into the plain framebuffer.
  void resolve();
  // The plain framebuffer's picture into another framebuffer of the same size (0 = the window).
  void copyTo(unsigned framebuffer);

 private:
  void release();

  PixelSize size_;
  int samples_ = -1;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned resolvedFbo_ = 0, resolvedColor_ = 0, resolvedDepth_ = 0;  // resolvedColor_ is a texture
};

}  // namespace bl
