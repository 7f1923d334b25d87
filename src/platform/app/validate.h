#pragma once
// Loads every scene and template without running any of it and lists every
// error found, with the file and the place in it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/load_context.h"

namespace bl {

class Engine;

struct ValidationResult {
  int scenes = 0;
  int templates = 0;
  std::vector<LoadError> errors;
};

// The game's own data files that no scene loads (their format is the game's business).
struct GameDataCheck {
  std::string kind;  // plural noun for the summary line, e.g. "level files"
  int files = 0;
  std::vector<LoadError> errors;
};

// `setUpEngine` prepares a fresh engine with every type, asset kind, generator and template registered.
ValidationResult validateAssets(const std::function<void(Engine&)>& setUpEngine,
                                const std::string& assetsFolder);

}  // namespace bl
