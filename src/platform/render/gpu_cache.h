#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when
// their version changes. Entries of meshes and textures that no longer exist
// are freed by collectGarbage().
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace bl {

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
};

struct GpuRenderTarget {
  unsigned fbo = 0;
  unsigned color = 0;  // texture
  PixelSize size;
};

class GpuCache {
 public:
  explicit GpuCache(Log& log);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // nullptr for an empty mesh or one that cannot be drawn (logged once per change, naming the user's object).
  const GpuMesh* mesh(const std::shared_ptr<Mesh>& mesh, const Component& user);
  // The GL texture to sample; a 1x1 white one for nullptr.
  unsigned texture(const std::shared_ptr<Texture>& texture);
  unsigned whiteTexture() const { return white_; }
  // The framebuffer of a render texture (nullptr for any other texture).
  const GpuRenderTarget* renderTarget(const std::shared_ptr<Texture>& texture);
  void collectGarbage();
  // Copies held on the GPU now, freed or not by their owners.
  int meshCount() const { return static_cast<int>(meshes_.size()); }
  int textureCount() const { return static_cast<int>(textures_.size()); }

 private:
  struct MeshEntry {
    std::weak_ptr<Mesh> owner;
    GpuMesh gpu;
    uint64_t version = 0;
    bool drawable = false;
    int vertexCount = -1;  // in the GPU copy; -1 while it holds none of this owner's
  };
  struct TextureEntry {
    std::weak_ptr<Texture> owner;
    unsigned texture = 0;
    uint64_t version = 0;
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    GpuRenderTarget target;
    unsigned depth = 0;  // renderbuffer of a render texture
  };
  void upload(MeshEntry& entry, const Mesh& mesh);
  void upload(TextureEntry& entry, const Texture& texture);
  static void release(MeshEntry& entry);
  static void release(TextureEntry& entry);
  TextureEntry& textureEntry(const std::shared_ptr<Texture>& texture);

  Log& log_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Texture*, TextureEntry> textures_;
  unsigned white_ = 0;
};

}  // namespace bl
