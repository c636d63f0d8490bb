/*
 * Builds SDL events by hand and pushes them onto SDL's queue, where pumpEvents takes them like
 * real input. Each starts zeroed, so fields left unset read as 0. Resizing differs: it changes the
 * real window and leaves the event to SDL.
 */
#include "platform/window/framework_synthetic.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/framework_state.h"
#include "ui/message.h"

namespace arbolux {
namespace {

Uint32 windowId() {
  FrameworkState& fw = framework();
  // 0 is no window's id in SDL, so events can be posted before a window exists.
  return fw.window ? SDL_GetWindowID(fw.window->sdl()) : 0;
}

Uint8 sdlButton(int button) {
  switch (button) {
    case Message::Right: return SDL_BUTTON_RIGHT;
    case Message::Middle: return SDL_BUTTON_MIDDLE;
    case Message::Side1: return SDL_BUTTON_X1;
    case Message::Side2: return SDL_BUTTON_X2;
    default: return SDL_BUTTON_LEFT;
  }
}

}  // namespace

void postKeyEvent(const std::string& sdlKeyName, bool down, bool alt, bool repeat) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = windowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = SDL_GetKeyFromName(sdlKeyName.c_str());
  // The scan code has to be filled in too: virtualKeyFromSdl looks at it first, for the digit row.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&e);
}

void postMouseButtonEvent(int button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  e.button.button = sdlButton(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // Two quick presses stay two single clicks.
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void postMouseMotionEvent(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void postMouseWheelEvent(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = windowId();
  e.wheel.y = notches;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
}

void postTextEvent(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = windowId();
  // Copies at most 31 bytes of the 32-byte field; the zeroed event supplies the terminator, and
  // longer text is cut.
  std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void postQuitEvent() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void resizeWindow(int width, int height) {
  FrameworkState& fw = framework();
  if (fw.window) SDL_SetWindowSize(fw.window->sdl(), width, height);
}

}  // namespace arbolux
