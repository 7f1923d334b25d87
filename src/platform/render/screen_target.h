#pragma once
// The framebuffers a frame is drawn into before it reaches the window or the
// offscreen context. The 3D scene goes into a multisampled one when MSAA is
// on, else into a plain one whose colour is a texture; with a post pass
// (edge smoothing) that texture is drawn into a third, the output. The 2D
// overlays go last, onto the output (or the multisampled one). Screen grabs
// read the output, which is then copied out to be shown.
#include "platform/render/pixel_size.h"

namespace bl {

class ScreenTarget {
 public:
  ScreenTarget() = default;
  ~ScreenTarget();
  ScreenTarget(const ScreenTarget&) = delete;
  ScreenTarget& operator=(const ScreenTarget&) = delete;

  // Remakes the buffers when the size, sample count or post pass changed; false when the GPU refuses them.
  // A post pass needs `samples` 0.
  bool ensure(PixelSize size, int samples, bool postPass);
  // Where the 3D scene is drawn.
  unsigned sceneFramebuffer() const { return samples_ > 0 ? msaaFbo_ : sceneFbo_; }
  // The scene's colour as a texture, for a post pass (only without MSAA).
  unsigned sceneTexture() const { return sceneColor_; }
  // Where the post pass and then the overlays draw.
  unsigned overlayFramebuffer() const { return postPass_ ? outputFbo_ : sceneFramebuffer(); }
  // The finished picture, after resolve(): what screen grabs read and copyTo() sends.
  unsigned outputFramebuffer() const { return postPass_ ? outputFbo_ : sceneFbo_; }
  PixelSize size() const { return size_; }
  int samples() const { return samples_; }
  bool postPass() const { return postPass_; }
  // Multisampled pixels into the plain framebuffer.
  void resolve();
  // The finished picture into another framebuffer of the same size (0 = the window).
  void copyTo(unsigned framebuffer);

 private:
  void release();

  PixelSize size_;
  int samples_ = -1;
  bool postPass_ = false;
  unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;  // sceneColor_ is a texture
  unsigned outputFbo_ = 0, outputColor_ = 0;
};

}  // namespace bl
