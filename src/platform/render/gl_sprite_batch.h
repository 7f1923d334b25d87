#pragma once
// The sprite batch the RenderSystem hands to overlays: quads are gathered and
// drawn together until the texture or the clip rectangle changes.
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/basic_draw.h"
#include "platform/render/gpu_cache.h"
#include "platform/render/sprite_batch.h"

namespace bl {

class GlSpriteBatch : public SpriteBatch {
 public:
  GlSpriteBatch(BasicDrawer& drawer, GpuCache& cache) : drawer_(drawer), cache_(cache) {}

  // Starts a pass over a framebuffer of this size (bound by the caller).
  void begin(PixelSize size);
  // Draws what is left and restores the clip.
  void end();
  int drawCalls() const { return drawCalls_; }
  int quads() const { return quads_; }
  // Screen area the drawn quads cover, counting overlaps again, in screens.
  double coverage() const;

  PixelSize screenSize() const override { return size_; }
  void drawQuad(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uv, Color color,
                const std::shared_ptr<Texture>& texture) override;
  void setClipRect(std::optional<Rect> rect) override;

 private:
  void flush();

  BasicDrawer& drawer_;
  GpuCache& cache_;
  PixelSize size_;
  std::vector<BasicVertex> vertices_;
  std::shared_ptr<Texture> texture_;
  bool hasTexture_ = false;
  int drawCalls_ = 0;
  int quads_ = 0;
  double area_ = 0;  // px
};

}  // namespace bl
