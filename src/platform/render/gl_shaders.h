#pragma once
// GLSL sources (GLSL ES 3.00 compatible, without the version line).
namespace bl::shaders {

// Meshes: lit or unlit, vertex colours, fog; TEXTURED samples the main texture, SHADOWS adds the shadow map,
// SMOOTH_SHADOWS (with SHADOWS) filters it over about four by four texels.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The procedural sky on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Coloured, textured vertices: particles, sprites, flares, debug lines.
extern const char* const kBasicVertex;
extern const char* const kBasicFragment;

}  // namespace bl::shaders
