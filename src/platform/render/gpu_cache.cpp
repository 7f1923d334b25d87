/*
 * Keeps one GL copy for each mesh and texture in use, looked up by the object's address and
 * checked against a weak reference and a version number. A request through mesh(), texture() or
 * renderTarget() uploads when the version differs from the recorded one and otherwise returns the
 * existing GL names. After an upload, big meshes and textures are told to let go of their CPU
 * data, so a later mesh upload may have to read attributes back from the GPU. Destroyed owners
 * leave their entries behind until collectGarbage() runs. Every call that creates, uploads or
 * frees needs the GL context current.
 */
#include "platform/render/gpu_cache.h"

#include <epoxy/gl.h>

#include "platform/core/object.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace bl {

namespace {

// Framebuffer bindings and clear state, put back when it goes out of scope.
class KeptDrawState {
 public:
  KeptDrawState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
  }
  ~KeptDrawState() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    // Only switched back on, never off: the code under this guard disables the scissor test but
    // does not enable it.
    if (scissor_) glEnable(GL_SCISSOR_TEST);
    glDepthMask(depthMask_);
    glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
  }
  KeptDrawState(const KeptDrawState&) = delete;
  KeptDrawState& operator=(const KeptDrawState&) = delete;

 private:
  GLint draw_ = 0, read_ = 0;
  GLboolean scissor_ = GL_FALSE, depthMask_ = GL_TRUE;
  GLfloat clear_[4] = {};
};

// Interleaved vertex as the surface shader reads it.
struct SurfaceVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};
// 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates, without padding.
// upload() copies whole vertices to and from the buffer with this layout.
static_assert(sizeof(SurfaceVertex) == 36);

// Below this many vertices a mesh's CPU copy costs little, and small meshes are the ones shared
// and combined into others, which read their normals and colours.
constexpr int kLetGoVertexCount = 1024;

// A big mesh made for one renderer, built once: the GPU copy is all that draws it.
bool lettingGoPays(const Mesh& mesh) {
  // Dynamic and named meshes keep their attributes at any size; an unnamed static mesh keeps them
  // at 1023 vertices and lets go at 1024.
  return !mesh.dynamic && mesh.assetName.empty() && mesh.vertexCount() >= kLetGoVertexCount;
}

// Compares control blocks rather than addresses, so a new object placed where a destroyed one
// stood counts as a different owner. An empty weak pointer, as in a fresh entry, matches no live
// object.
template <class T>
bool sameOwner(const std::weak_ptr<T>& weak, const std::shared_ptr<T>& strong) {
  return !weak.owner_before(strong) && !strong.owner_before(weak);
}

void applySampling(TextureFilter filter, TextureWrap wrap, bool mipmapped) {
  const GLint mag = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  // A mipmap filter is chosen only when levels exist; with level 0 alone it would leave the
  // texture incomplete. Magnification has no mipmap modes, so it keeps the plain filter.
  if (mipmapped) min = filter == TextureFilter::Point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  const GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

}  // namespace

GpuCache::GpuCache(Log& log) : log_(log) {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  applySampling(TextureFilter::Point, TextureWrap::Repeat, false);
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : meshes_) release(entry);
  for (auto& [key, entry] : textures_) release(entry);
  glDeleteTextures(1, &white_);
}

void GpuCache::release(MeshEntry& e) {
  if (e.gpu.vao) glDeleteVertexArrays(1, &e.gpu.vao);
  if (e.gpu.vbo) glDeleteBuffers(1, &e.gpu.vbo);
  if (e.gpu.ibo) glDeleteBuffers(1, &e.gpu.ibo);
  // Zeroed names make a second release() do nothing and tell upload() to create new objects.
  e.gpu = {};
}

void GpuCache::release(TextureEntry& e) {
  if (e.target.fbo) glDeleteFramebuffers(1, &e.target.fbo);
  if (e.depth) glDeleteRenderbuffers(1, &e.depth);
  if (e.texture) glDeleteTextures(1, &e.texture);
  e.target = {};
  e.depth = 0;
  e.texture = 0;
}

const GpuMesh* GpuCache::mesh(const std::shared_ptr<Mesh>& mesh, const Component& user) {
  // An empty mesh returns before the lookup, so it adds no entry; one that had a GPU copy keeps it
  // for when it has triangles again.
  if (!mesh || mesh->triangles().empty()) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  // A different owner at a reused address inherits the GL objects but not their contents: version
  // 0 forces an upload, and a count of -1 stops upload() from reading back the former mesh's
  // attributes. This relies on live meshes having a version other than 0.
  if (!sameOwner(e.owner, mesh)) {
    e.owner = mesh;
    e.version = 0;
    e.vertexCount = -1;
  }
  if (e.version != mesh->version()) {
    // Recorded before the mesh is checked, so a mesh with a problem is logged once for that
    // version and not on every draw.
    e.version = mesh->version();
    const std::string problem = mesh->problem();
    e.drawable = problem.empty();
    if (e.drawable) {
      // Must come before upload(), which overwrites e.vertexCount with the new count.
      if (mesh->drawingDataReleased() && e.vertexCount != mesh->vertexCount()) {
        log_.error(
            "mesh '" + mesh->assetName + "' of '" + user.object().path() + "' (" + user.typeName() +
            ") is drawn without its normals, colours and texture coordinates: its vertex count changed "
            "after they were handed to the GPU (clear the mesh before building it anew)");
      }
      upload(e, *mesh);
      // Must follow upload(), which reads the attributes being released here.
      if (lettingGoPays(*mesh)) mesh->releaseDrawingData();
    } else {
      log_.error("mesh '" + mesh->assetName + "' of '" + user.object().path() + "' (" + user.typeName() +
                 ") cannot be drawn: " + problem);
    }
  }
  return e.drawable ? &e.gpu : nullptr;
}

void GpuCache::upload(MeshEntry& e, const Mesh& mesh) {
  const size_t n = mesh.vertices().size();
  std::vector<SurfaceVertex> vertices(n);
  // A mesh that handed its drawing attributes over keeps them in the GPU copy: read them back
  // and change only what the mesh holds again (a prop knocked over moves vertices, nothing else).
  const bool kept = mesh.drawingDataReleased() && e.gpu.vbo && e.vertexCount == static_cast<int>(n);
  if (kept && n > 0) {
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    const auto bytes = static_cast<GLsizeiptr>(n * sizeof(SurfaceVertex));
    if (const void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_READ_BIT)) {
      std::memcpy(vertices.data(), mapped, static_cast<size_t>(bytes));
    }
    glUnmapBuffer(GL_ARRAY_BUFFER);
  }
  const bool normals = !mesh.normals().empty(), colors = !mesh.colors().empty(), uv = !mesh.uv().empty();
  const Mesh::GpuOnly& gpuOnly = mesh.gpuOnly();
  // Decided for each attribute: if a released mesh is given new colours only, the colours come
  // from the mesh while normals and texture coordinates stay as read back. The equal vertex count
  // required by kept makes index i mean the same slot in both copies.
  const bool keepNormals = kept && gpuOnly.normals, keepColors = kept && gpuOnly.colors,
             keepUv = kept && gpuOnly.uv;
  for (size_t i = 0; i < n; ++i) {
    SurfaceVertex& v = vertices[i];
    const Vec3 p = mesh.vertices()[i];
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    // Attributes that are neither kept nor supplied get defaults: an upward normal, white, and
    // texture coordinates of zero.
    if (!keepNormals) {
      const Vec3 nn = normals ? mesh.normals()[i] : Vec3::up();
      v.normal[0] = nn.x, v.normal[1] = nn.y, v.normal[2] = nn.z;
    }
    if (!keepColors) {
      const Color32 c8 = toColor32(colors ? mesh.colors()[i] : Color::white());
      v.color[0] = c8.r, v.color[1] = c8.g, v.color[2] = c8.b, v.color[3] = c8.a;
    }
    if (!keepUv) {
      const Vec2 t = uv ? mesh.uv()[i] : Vec2{};
      v.uv[0] = t.x, v.uv[1] = t.y;
    }
  }
  e.vertexCount = static_cast<int>(n);
  // The vertex array remembers the attribute layout and the index buffer, so both are set up once.
  // It does not remember the GL_ARRAY_BUFFER binding, which is why the other branch binds the
  // vertex buffer again before glBufferData.
  if (!e.gpu.vao) {
    glGenVertexArrays(1, &e.gpu.vao);
    glGenBuffers(1, &e.gpu.vbo);
    glGenBuffers(1, &e.gpu.ibo);
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    const GLsizei stride = sizeof(SurfaceVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SurfaceVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SurfaceVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SurfaceVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SurfaceVertex, uv)));
  } else {
    glBindVertexArray(e.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
  }
  const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // Replaces the whole storage under the same buffer name, so the mesh may grow or shrink while
  // the attribute pointers stay valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SurfaceVertex)), vertices.data(),
               usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
               mesh.triangles().data(), usage);
  // Unbound so that a later index buffer binding does not alter this mesh's vertex array.
  glBindVertexArray(0);
  e.gpu.indexCount = static_cast<int>(mesh.triangles().size());
}

// The texture must not be null. The returned reference survives later insertions into the map and
// ends when collectGarbage() erases the entry.
GpuCache::TextureEntry& GpuCache::textureEntry(const std::shared_ptr<Texture>& texture) {
  TextureEntry& e = textures_[texture.get()];
  if (!sameOwner(e.owner, texture)) {
    e.owner = texture;
    e.version = 0;
  }
  if (e.version != texture->version()) {
    e.version = texture->version();
    upload(e, *texture);
    if (!texture->problem().empty()) {
      log_.error("texture '" + texture->assetName + "' (" + std::to_string(texture->width()) + "x" +
                 std::to_string(texture->height()) + ") is drawn blank: " + texture->problem());
    }
    // The GPU holds the pixels now; a texture that can read them again from its file need not.
    texture->releasePixels();
  } else if (e.filter != texture->filter || e.wrap != texture->wrap) {
    glBindTexture(GL_TEXTURE_2D, e.texture);
    applySampling(texture->filter, texture->wrap, texture->mipmaps || texture->filter == TextureFilter::Trilinear);
    e.filter = texture->filter;
    e.wrap = texture->wrap;
  }
  return e;
}

unsigned GpuCache::texture(const std::shared_ptr<Texture>& texture) {
  if (!texture) return white_;
  return textureEntry(texture).texture;
}

const GpuRenderTarget* GpuCache::renderTarget(const std::shared_ptr<Texture>& texture) {
  if (!texture || !texture->isRenderTexture()) return nullptr;
  TextureEntry& e = textureEntry(texture);
  // A framebuffer that failed its completeness check was released, so its name is 0 and the caller
  // gets nullptr.
  return e.target.fbo ? &e.target : nullptr;
}

void GpuCache::upload(TextureEntry& e, const Texture& t) {
  const bool sizeChanged = e.target.size != t.size();
  // A render texture going from 256 to 512 pixels wide loses its framebuffer, depth buffer and
  // texture here, and the block below builds them anew. At an unchanged size it keeps them and
  // what was drawn into them.
  if (t.isRenderTexture() && sizeChanged) release(e);
  if (!e.texture) glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  const bool mipmapped = !t.isRenderTexture() && (t.mipmaps || t.filter == TextureFilter::Trilinear);
  if (t.isRenderTexture()) {
    if (!e.target.fbo) {
      // A material may sample a render texture for the first time in the middle of a pass.
      const KeptDrawState kept;
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glGenRenderbuffers(1, &e.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width(), t.height());
      glGenFramebuffers(1, &e.target.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, e.target.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log_.error("render texture '" + t.assetName + "' (" + std::to_string(t.width()) + "x" +
                   std::to_string(t.height()) + ") cannot be drawn into");
        // Drops the half-built target but leaves a texture name for texture() to return. The
        // version is already recorded, so no new attempt is made until it changes.
        release(e);
        glGenTextures(1, &e.texture);
        return;
      }
      // A new render texture reads as transparent black until a camera draws into it.
      glDisable(GL_SCISSOR_TEST);
      // glClear obeys the depth mask as well as the scissor test; with depth writes left off by a
      // pass, the depth buffer would not be cleared.
      glDepthMask(GL_TRUE);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      e.target.color = e.texture;
      e.target.size = t.size();
    }
  } else {
    // Rows are tightly packed. Under the default alignment of 4, an RGB8 row of 3 pixels would be
    // read as 12 bytes instead of 9, skewing the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The swizzle belongs to the GL texture and outlasts an upload, so one that held Alpha8 before
    // must be reset for colour formats.
    const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, identity[i]);
    switch (t.format()) {
      case TextureFormat::RGBA8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        break;
      case TextureFormat::RGB8:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, t.width(), t.height(), 0, GL_RGB, GL_UNSIGNED_BYTE, t.pixels().data());
        break;
      case TextureFormat::Alpha8: {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
        // The single channel is stored as red and read as alpha with white colour: a byte of 128
        // samples as (1, 1, 1, 0.5), roughly.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
        break;
      }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Built from the level 0 just uploaded, so it has to come after the pixels and be repeated
    // with each upload.
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  }
  applySampling(t.filter, t.wrap, mipmapped);
  e.filter = t.filter;
  e.wrap = t.wrap;
}

// Entries have no destructor that frees GL objects, so release() must come before erase().
// Pointers obtained from mesh() or renderTarget() dangle once their entry is erased; those of
// living owners stay valid.
void GpuCache::collectGarbage() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bl
