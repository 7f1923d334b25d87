#pragma once
// Opens an outside address (a web page, a store page) for the game. Only the
// build's own addresses are meant to come here, never data or outside input,
// and only https and store ("market://") addresses are taken: anything else
// is refused with an error naming it. Headless, an address is only recorded
// (the run report lists it); in a window the system browser opens it when the
// build allows that (BUSLINE_OPEN_BROWSER), otherwise a toast shows the link.
#include <string>
#include <vector>

#include "platform/core/engine_system.h"

namespace bl {

class Engine;

// True for "https://host..." and "market://..." with no spaces or control characters.
bool isOpenableAddress(const std::string& address);

class AddressOpener : public EngineSystem {
 public:
  explicit AddressOpener(Engine& engine) : engine_(engine) {}
  static AddressOpener* find(Engine& engine);

  // False (and a logged error) for an address that is not openable.
  bool open(const std::string& address);
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  Engine& engine_;
  std::vector<std::string> opened_;
};

// Opens through the engine's opener; an engine without one logs the address and refuses it.
bool openAddress(Engine& engine, const std::string& address);

}  // namespace bl
