#pragma once
// Picture quality, changeable while running (a low-memory phone turns
// anti-aliasing off at boot). The app reads the target frame rate.
namespace bl {

struct QualitySettings {
  int antiAliasing = 4;         // MSAA samples per pixel: 0 (off), 2, 4 or 8; capped to what the GPU offers
  int targetFrameRate = 60;     // frames/s the app paces itself to; 0 or less = no pacing beyond vsync
  int shadowResolution = 2048;  // px, side of the square shadow map
  float shadowDistance = 50;    // m from the camera that shadows reach
};

}  // namespace bl
