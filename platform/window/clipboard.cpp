/*
 * Passes text to and from the desktop clipboard through SDL, copying what SDL returns before
 * freeing it.
 */
#include "platform/window/clipboard.h"

#include <SDL.h>

namespace arbolux {

bool copyToClipboard(const std::string& utf8, std::string* why) {
  if (SDL_SetClipboardText(utf8.c_str()) == 0) return true;
  if (why) *why = SDL_GetError();
  return false;
}

std::optional<std::string> clipboardText() {
  const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  std::optional<std::string> text;
  if (char* held = SDL_GetClipboardText()) {
    text = std::string(held);
    SDL_free(held);
  }
  // Stopped only if started here, so video already in use keeps running.
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return text;
}

}  // namespace arbolux
