#pragma once
// Picture quality, changeable while running (a low-memory phone turns
// anti-aliasing off at boot). The app reads the target frame rate. Named
// tiers of these settings, chosen from the device, are in quality_tier.h.
namespace bl {

// How shadow edges are sampled from the shadow map.
enum class ShadowFilter {
  Hard,    // one texel: cheapest, stair-stepped edges
  Linear,  // one filtered lookup, blending four texels: edges soften over a texel
  Smooth,  // four filtered lookups over about four texels: no stair steps
};

struct QualitySettings {
  int antiAliasing = 4;         // MSAA samples per pixel: 0 (off), 2, 4 or 8; capped to what the GPU offers
  bool edgeSmoothing = false;   // a cheap screen-space pass that smooths edges, used while MSAA is off
  int targetFrameRate = 60;     // frames/s the app paces itself to; 0 or less = no pacing beyond vsync
  int shadowResolution = 2048;  // px, side of the square shadow map; 0 = no shadows
  ShadowFilter shadowFilter = ShadowFilter::Smooth;  // for lights with soft shadows; hard ones stay hard
  float shadowDistance = 50;    // m from the camera that shadows reach
  float drawDistance = 0;       // m from the camera beyond which nothing is drawn; 0 = each camera's far plane
};

}  // namespace bl
