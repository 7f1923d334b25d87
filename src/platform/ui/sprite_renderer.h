#pragma once
// A sprite in the world: a flat textured quad in the object's own x-y plane
// (seen from -z), sized by the sprite's pixels per unit, drawn unlit and
// blended through a MeshRenderer of its own on the same object. It can be
// drawn only inside the sprite masks, only outside them, or ignore them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_enums.h"

namespace bl {

class MeshRenderer;

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  int sortingOrder = 0;  // among blended surfaces: lower draws first

  // The mesh as it will be drawn (rebuilt when anything it depends on changed).
  const Mesh& mesh();
  MeshRenderer* meshRenderer() const { return renderer_.get(); }

  static void describe(TypeBuilder<SpriteRenderer>& t);
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void afterEveryFrame() override;

 private:
  void rebuild();
  bool stale() const;

  Ref<MeshRenderer> renderer_;
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::shared_ptr<Material> material_;
  // What the mesh was built from.
  struct Built {
    const Sprite* sprite = nullptr;
    bool flipX = false, flipY = false;
    SpriteMaskInteraction interaction = SpriteMaskInteraction::None;
    uint64_t transformVersion = 0;
    uint64_t maskVersion = 0;
    std::vector<uint64_t> maskTransforms;
  } built_;
  bool everBuilt_ = false;
};

}  // namespace bl
