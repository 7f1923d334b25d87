#pragma once
// Named quality tiers: a few fixed sets of QualitySettings, from "low" (no
// anti-aliasing, a small shadow map over a short distance) to "high" (4x
// MSAA, a large map). A tier is chosen from what is known of the device (its
// memory, whether OpenGL is drawn by a software renderer, a measured frame
// time) unless the player or the command line names one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/quality_settings.h"

namespace bl {

struct DeviceProfile {
  int memoryMb = 0;        // MB of device memory; 0 = unknown
  std::string glRenderer;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"; empty = nothing draws
  double frameMs = 0;      // ms a test frame took at start; 0 = not measured
};

// "low", "medium", "high", cheapest first.
const std::vector<std::string>& qualityTierNames();
// The settings of a tier; nothing for an unknown name.
std::optional<QualitySettings> qualityTier(std::string_view name);
// Mesa's llvmpipe, softpipe and swrast, SwiftShader, Microsoft's WARP-based GDI renderer.
bool isSoftwareRenderer(std::string_view glRenderer);
// The tier that fits the device.
std::string chooseQualityTier(const DeviceProfile& device);

}  // namespace bl
