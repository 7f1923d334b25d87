#pragma once
// Screen-space anti-aliasing for renderers where MSAA is too dear (software
// rasterisers, small GPUs): one full-screen pass that finds edges by their
// contrast in brightness and blends along them, at about the cost of a
// texture copy where nothing contrasts. It reads the finished 3D picture and
// writes the one that the 2D overlays go on.
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/pixel_size.h"

namespace bl {

class EdgeSmoothing {
 public:
  EdgeSmoothing() = default;
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  bool init(bool es, std::string& error);
  // Draws `sceneTexture` (RGBA8, `size`, linear filtering) smoothed into the bound framebuffer.
  void draw(unsigned sceneTexture, PixelSize size);

 private:
  GlProgram program_;
  int scene_ = -1, texel_ = -1;
  unsigned vao_ = 0;
};

}  // namespace bl
