#pragma once
// The build's outside addresses. They are fixed here, never read from data or
// outside input, so the menus can only ever open these pages.
#include <string>

#include "platform/device/app_identifier.h"

namespace busline {

inline constexpr const char* kMakerSocialPage = "https://social.buslinegames.example/buslinegames";
inline constexpr const char* kMakerStorePage = "market://dev?id=Busline+Games";

// The game's own store page, addressed by its identifier.
inline std::string gameStorePage() {
  return std::string("market://details?id=") + bl::applicationIdentifier();
}

}  // namespace busline
