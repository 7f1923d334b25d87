#pragma once
// The system clipboard (through SDL when a window exists; kept in the run
// otherwise, so that headless runs can check what was copied).
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;

class ClipboardSystem : public EngineSystem {
 public:
  static ClipboardSystem* find(Engine& engine);

  void setText(const std::string& text);
  std::string text() const;
  const std::vector<std::string>& copies() const { return copies_; }

 private:
  std::string local_;
  std::vector<std::string> copies_;
};

}  // namespace bl
