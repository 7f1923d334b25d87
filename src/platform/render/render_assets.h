#pragma once
// The "material", "texture" and "mesh" asset kinds. A name is looked up in
// the asset folder first (materials/NAME.json, textures/NAME.png or .jpg),
// then among the built-ins:
//   materials: Default (lit white), Unlit, Sky (the procedural sky),
//              ParticleAlpha, ParticleAdditive, ParticleStars, VertexColorAlpha
//   textures:  White, SoftCircle, Star, Checker
//   meshes:    Cube (1 m), Cylinder (radius 0.5 m, 2 m tall), Plane (10 m), Quad (1 m, facing -z)
//
// A material file (JSON, comments allowed) holds any of:
//   "base": "Sky"                       a built-in material to start from
//   "shading": "lit" | "unlit" | "sky"  "blend": "opaque" | "alpha" | "additive"
//   "color", "emission": [r, g, b(, a)] or "#rrggbb"   "mainTexture": "texture:NAME"
//   "mainTextureOffset", "mainTextureScale": [x, y]   "vertexColors", "twoSided": bool
//   "renderOrder": int   "floats": {"_Rotation": 41}   "colors": {"_SkyTint": "#4a8be0"}
#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace bl {

class Engine;

void registerRenderAssetKinds(Engine& engine, const std::string& assetFolder);

// A material from the text of a material file; nullptr with every problem (naming `file`) in `error`.
std::shared_ptr<Material> parseMaterial(const std::string& text, const std::string& file, Engine& engine,
                                        std::string& error);

std::shared_ptr<Material> makeBuiltinMaterial(const std::string& name, Engine& engine);
std::shared_ptr<Texture> makeBuiltinTexture(const std::string& name);
std::shared_ptr<Mesh> makeBuiltinMesh(const std::string& name);

}  // namespace bl
