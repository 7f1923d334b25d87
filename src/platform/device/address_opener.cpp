/*
 * Checks an address, records it, then tries the browser if the build has it and falls back to a
 * toast. A true result means the address was accepted, not that a page was opened.
 */
#include "platform/device/address_opener.h"

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/device/toasts.h"

namespace bl {

namespace {

bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool isOpenableAddress(const std::string& address) {
  // Unsigned, so that UTF-8 bytes above 0x7f are not read as negative and refused as control
  // characters.
  for (unsigned char c : address) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  if (startsWith(address, "https://")) return address.size() > 8 && address[8] != '/';
  if (startsWith(address, "market://")) return address.size() > 9;
  return false;
}

AddressOpener* AddressOpener::find(Engine& engine) {
  return engine.system<AddressOpener>();
}

bool AddressOpener::open(const std::string& address) {
  if (!isOpenableAddress(address)) {
    engine_.log().error("open address: '" + address +
                        "' is refused: only https and market addresses are opened");
    return false;
  }
  opened_.push_back(address);
  engine_.log().info("open address: " + address);
  // Without SDL video there is nothing to show, so recording alone counts as success.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
#ifdef BUSLINE_OPEN_BROWSER
  if (SDL_OpenURL(address.c_str()) == 0) return true;
  engine_.log().warning(std::string("open address: the system could not open it: ") + SDL_GetError());
#endif
  if (ToastSystem* toasts = ToastSystem::find(engine_)) toasts->show(address);
  return true;
}

bool openAddress(Engine& engine, const std::string& address) {
  if (AddressOpener* opener = AddressOpener::find(engine)) return opener->open(address);
  engine.log().error("open address: no opener in this run; '" + address + "' is not opened");
  return false;
}

}  // namespace bl
