/*
 * Keeps a local copy of each text set, beside handing it to SDL, so that reading gives the last
 * one when video is off or SDL holds no text.
 */
#include "platform/device/clipboard.h"

#include <SDL.h>

#include "platform/core/engine.h"

namespace bl {

ClipboardSystem* ClipboardSystem::find(Engine& engine) {
  return engine.system<ClipboardSystem>();
}

void ClipboardSystem::setText(const std::string& text) {
  local_ = text;
  copies_.push_back(text);
  // SDL's clipboard needs its video part; headless runs have none.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string ClipboardSystem::text() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText()) {
    char* raw = SDL_GetClipboardText();
    std::string out = raw ? raw : "";
    // The characters are copied into `out` first, since SDL's buffer belongs to the caller.
    SDL_free(raw);
    return out;
  }
  return local_;
}

}  // namespace bl
