#pragma once
// Lets header-only field readers reach the engine's asset library without
// pulling the whole engine header into every component header.
#include "platform/core/asset_library.h"
#include "platform/core/load_context.h"

namespace bl {
AssetLibrary& assetsOf(Engine& engine);
}  // namespace bl
