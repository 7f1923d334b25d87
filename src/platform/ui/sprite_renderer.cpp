/*
 * Draws a sprite as a flat mesh, cut to shape by the sprite masks when asked. After every frame,
 * and whenever mesh() is called, stale() compares the current inputs with those recorded in
 * built_, and rebuild() runs only if they differ. rebuild() cuts the sprite's rectangle into
 * convex pieces and turns each into triangles. Colour, texture and order go to the material each
 * frame without touching the mesh.
 */
#include "platform/ui/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/sprite_mask.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_system.h"

namespace bl {
namespace {

using Polygon = std::vector<Vec2>;

// Positive for counter-clockwise corners, negative for clockwise, and 0 for an empty polygon,
// whose loop never runs.
float signedArea(const Polygon& p) {
  float a = 0;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i, ++i) a += cross(p[j], p[i]);
  return a * 0.5f;
}

// Keeps the part of `piece` inside the counter-clockwise convex `area`.
Polygon inside(Polygon piece, const Polygon& area) {
  // Cuts by one edge at a time and stops once fewer than three corners are left, so callers must
  // check the size of the result.
  for (size_t i = 0; i < area.size() && piece.size() >= 3; ++i) {
    const Vec2 a = area[i], b = area[(i + 1) % area.size()];
    piece = clipLeftOf(piece, a, b - a);
  }
  return piece;
}

// The parts of `piece` outside `area`: outside edge i, inside the edges before it.
std::vector<Polygon> outside(const Polygon& piece, const Polygon& area) {
  // The parts do not overlap, so a see-through sprite is not drawn twice anywhere. An area in the
  // middle of a rectangle leaves four parts around it.
  std::vector<Polygon> out;
  Polygon rest = piece;
  for (size_t i = 0; i < area.size() && rest.size() >= 3; ++i) {
    const Vec2 a = area[i], b = area[(i + 1) % area.size()];
    Polygon beyond = clipLeftOf(rest, a, a - b);
    // Drops slivers that arise where the piece merely touches the edge.
    if (beyond.size() >= 3 && std::abs(signedArea(beyond)) > 1e-9f) out.push_back(std::move(beyond));
    rest = clipLeftOf(rest, a, b - a);
  }
  return out;
}

}  // namespace

bool SpriteRenderer::stale() const {
  if (!everBuilt_) return true;
  // The sprite is compared by address, not by content.
  if (built_.sprite != sprite.get() || built_.flipX != flipX || built_.flipY != flipY ||
      built_.interaction != maskInteraction || built_.transformVersion != transform().version()) {
    return true;
  }
  if (maskInteraction == SpriteMaskInteraction::None) return false;
  const UiSystem* ui = UiSystem::find(engine());
  if (!ui) return false;
  if (built_.maskVersion != ui->spriteMaskVersion()) return true;
  const auto& masks = ui->spriteMasks();
  // Equal sizes are needed before the loop may index both lists together.
  if (masks.size() != built_.maskTransforms.size()) return true;
  for (size_t i = 0; i < masks.size(); ++i) {
    // Catches a mask that moved while the list of masks stayed the same.
    if (masks[i]->transform().version() != built_.maskTransforms[i]) return true;
  }
  return false;
}

void SpriteRenderer::rebuild() {
  everBuilt_ = true;
  built_.sprite = sprite.get();
  built_.flipX = flipX;
  built_.flipY = flipY;
  built_.interaction = maskInteraction;
  built_.transformVersion = transform().version();
  // Filled again below in the order of spriteMasks(), because stale() compares the two by
  // position.
  built_.maskTransforms.clear();

  const Rect r = spriteLocalRect(sprite.get());
  Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
  // A flip starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with
  // width -0.5. The corners stay in place, so masks cut a flipped sprite the same way.
  if (flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
  if (flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
  const Polygon quad{{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};

  std::vector<Polygon> pieces;
  if (maskInteraction == SpriteMaskInteraction::None) {
    pieces.push_back(quad);
  } else {
    std::vector<Polygon> areas;
    // Without a UiSystem there are no areas: a sprite visible inside masks then has no pieces, and
    // one visible outside them stays whole.
    if (const UiSystem* ui = UiSystem::find(engine())) {
      built_.maskVersion = ui->spriteMaskVersion();
      for (const SpriteMask* mask : ui->spriteMasks()) {
        // Recorded before the edge-on test, so the list keeps one entry per mask, as stale()
        // expects.
        built_.maskTransforms.push_back(mask->transform().version());
        Polygon area;
        for (const Vec3& corner : mask->worldCorners()) {
          // Clipping is done in the sprite's own plane; dropping z projects the mask straight onto
          // it.
          const Vec3 local = transform().inverseTransformPoint(corner);
          area.push_back({local.x, local.y});
        }
        const float a = signedArea(area);
        if (std::abs(a) < 1e-12f) continue;  // seen edge-on: covers nothing
        // inside() and outside() need counter-clockwise areas. worldCorners() runs clockwise for a
        // mask facing like the sprite, so a unit square has area -1 and is turned round here.
        if (a < 0) std::reverse(area.begin(), area.end());
        areas.push_back(std::move(area));
      }
    }
    if (maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
      for (const Polygon& area : areas) {
        Polygon part = inside(quad, area);
        if (part.size() >= 3) pieces.push_back(std::move(part));
      }
    } else {
      pieces.push_back(quad);
      // Each area cuts what the ones before it left, so the final pieces lie outside all masks.
      for (const Polygon& area : areas) {
        std::vector<Polygon> next;
        for (const Polygon& piece : pieces) {
          for (Polygon& part : outside(piece, area)) next.push_back(std::move(part));
        }
        pieces = std::move(next);
      }
    }
  }

  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> triangles;
  for (const Polygon& piece : pieces) {
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Vec2& p : piece) {
      vertices.push_back({p.x, p.y, 0});
      normals.push_back({0, 0, -1});
      // Texture coordinates follow from the position in the full rectangle, so a cut piece shows
      // the same part of the picture as before cutting.
      uvs.push_back({uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height});
    }
    // A fan from the first corner is enough because the pieces are convex: four corners give
    // triangles 0 1 2 and 0 2 3.
    for (uint32_t k = 1; k + 1 < piece.size(); ++k) triangles.insert(triangles.end(), {base, base + k, base + k + 1});
  }
  mesh_->clear();
  mesh_->setVertices(std::move(vertices));
  mesh_->setNormals(std::move(normals));
  mesh_->setUv(std::move(uvs));
  mesh_->setTriangles(std::move(triangles));
  // A sprite that the masks cut away entirely has no triangles, so its renderer is switched off.
  if (MeshRenderer* renderer = renderer_.get()) renderer->setEnabled(isActiveAndEnabled() && mesh_->triangleCount() > 0);
}

const Mesh& SpriteRenderer::mesh() {
  // Lets a caller get current geometry without waiting for the end of the frame.
  if (stale()) rebuild();
  return *mesh_;
}

void SpriteRenderer::onCreate() {
  // A MeshRenderer already on the object is reused and takes over this mesh and material.
  renderer_ = object().getComponent<MeshRenderer>();
  if (!renderer_) renderer_ = object().addComponent<MeshRenderer>();
  // Each sprite renderer has its own material, so its colour and order do not affect others.
  material_ = std::make_shared<Material>();
  material_->shading = Shading::Unlit;
  material_->blend = BlendMode::Alpha;
  material_->twoSided = true;
  renderer_->setSharedMaterial(material_);
  renderer_->setMesh(mesh_);
  renderer_->castShadows = false;
  renderer_->receiveShadows = false;
  // Builds the mesh and fills in the material at once instead of after the first frame.
  afterEveryFrame();
}

void SpriteRenderer::onEnable() {
  // renderer_ is empty until onCreate() has run, and onCreate() does this update itself.
  if (renderer_) afterEveryFrame();
}

void SpriteRenderer::onDisable() {
  // The MeshRenderer is a component of its own and has to be switched off separately.
  if (MeshRenderer* renderer = renderer_.get()) renderer->setEnabled(false);
}

void SpriteRenderer::afterEveryFrame() {
  if (stale()) rebuild();
  if (material_) {
    material_->color = color;
    material_->mainTexture = sprite ? sprite->texture : nullptr;
    material_->renderOrder = sortingOrder;
  }
  if (MeshRenderer* renderer = renderer_.get()) renderer->setEnabled(isActiveAndEnabled() && mesh_->triangleCount() > 0);
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY)
      .field("maskInteraction", &SpriteRenderer::maskInteraction)
      .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace bl
