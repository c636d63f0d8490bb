#include "platform/window/shell.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/escape.h"
#include "platform/gl/gl_window.h"
#include "platform/window/framework.h"

namespace arbolux {
namespace {

std::atomic<bool> closeRequest{false};

// Message boxes need a real window system; offscreen runs and runs without a
// display write to stderr instead.
bool canShowMessageBox() {
  if (runConfig().offscreen || !displayAvailable()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

void messageBox(const std::string& text, const std::string& caption, uint32_t style) {
  if (canShowMessageBox()) {
    const Uint32 flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0) return;
  }
  // The texts may quote names (the effect's words, paths): their own lines stay.
  std::fprintf(stderr, "%s: %s\n", escapeControls(caption).c_str(),
               escapeControls(text, LineBreaks::Keep).c_str());
  std::fflush(stderr);
}

void requestClose() { closeRequest = true; }
bool closeRequested() { return closeRequest; }
void clearCloseRequest() { closeRequest = false; }

}  // namespace arbolux
