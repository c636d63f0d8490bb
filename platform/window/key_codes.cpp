/*
 * Maps a key in three steps, the first match winning: the digit row by scan code, then runs of
 * consecutive key codes by offset, then a table for the rest. The order matters, because a
 * digit-row key may carry the key code of a letter or sign that a later step would accept.
 */
#include "platform/window/key_codes.h"

#include <SDL.h>

#include <unordered_map>

#include "ui/message.h"

namespace arbolux {
namespace {

// Keys whose code is not derived from a contiguous range.
const std::unordered_map<SDL_Keycode, uint32_t>& namedKeys() {
  // Built on the first call and shared afterwards. Left and right modifiers fall together on one
  // code, as do both Enter keys.
  static const std::unordered_map<SDL_Keycode, uint32_t> keys = {
      {SDLK_BACKSPACE, VK_BACK},     {SDLK_TAB, VK_TAB},
      {SDLK_RETURN, VK_RETURN},      {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_LSHIFT, VK_SHIFT},       {SDLK_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, VK_CONTROL},      {SDLK_RCTRL, VK_CONTROL},
      {SDLK_LALT, VK_MENU},          {SDLK_RALT, VK_MENU},
      {SDLK_PAUSE, VK_PAUSE},        {SDLK_CAPSLOCK, VK_CAPITAL},
      {SDLK_ESCAPE, VK_ESCAPE},      {SDLK_SPACE, VK_SPACE},
      {SDLK_PAGEUP, VK_PRIOR},       {SDLK_PAGEDOWN, VK_NEXT},
      {SDLK_END, VK_END},            {SDLK_HOME, VK_HOME},
      {SDLK_LEFT, VK_LEFT},          {SDLK_UP, VK_UP},
      {SDLK_RIGHT, VK_RIGHT},        {SDLK_DOWN, VK_DOWN},
      {SDLK_PRINTSCREEN, VK_SNAPSHOT}, {SDLK_INSERT, VK_INSERT},
      {SDLK_DELETE, VK_DELETE},      {SDLK_LGUI, VK_LWIN},
      {SDLK_RGUI, VK_RWIN},          {SDLK_APPLICATION, VK_APPS},
      {SDLK_KP_0, VK_NUMPAD0},       {SDLK_KP_MULTIPLY, VK_MULTIPLY},
      {SDLK_KP_PLUS, VK_ADD},        {SDLK_KP_MINUS, VK_SUBTRACT},
      {SDLK_KP_PERIOD, VK_DECIMAL},  {SDLK_KP_DIVIDE, VK_DIVIDE},
      {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
      {SDLK_SEMICOLON, VK_OEM_1},    {SDLK_EQUALS, VK_OEM_PLUS},
      {SDLK_COMMA, VK_OEM_COMMA},    {SDLK_MINUS, VK_OEM_MINUS},
      {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},
      {SDLK_BACKQUOTE, VK_OEM_3},    {SDLK_LEFTBRACKET, VK_OEM_4},
      {SDLK_BACKSLASH, VK_OEM_5},    {SDLK_RIGHTBRACKET, VK_OEM_6},
      {SDLK_QUOTE, VK_OEM_7},
  };
  return keys;
}

}  // namespace

uint32_t virtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode) {
  // SDL numbers the digit row 1..9, 0.
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
    return '1' + static_cast<uint32_t>(sdlScancode - SDL_SCANCODE_1);
  // SDL puts 0 right after 9, so the offset above would give '1' + 9, which is ':'.
  if (sdlScancode == SDL_SCANCODE_0) return '0';
  const SDL_Keycode key = sdlKeycode;
  // SDL's letter codes are lowercase ASCII, virtual keys uppercase: SDLK_c gives 'A' + 2 = 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
  // A range of its own, as SDL's codes jump between F12 and F13. F15 gives 0x7C + 2 = 0x7E.
  if (key >= SDLK_F13 && key <= SDLK_F24) return VK_F13 + static_cast<uint32_t>(key - SDLK_F13);
  // The keypad's 1..9 are consecutive in SDL, 0 comes after them.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + static_cast<uint32_t>(key - SDLK_KP_1);
  auto found = namedKeys().find(key);
  return found == namedKeys().end() ? 0 : found->second;
}

int32_t sdlKeycodeFromName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()); }

// Names a key by its place, so the result does not depend on the layout; an unknown name gives 0.
int32_t sdlScancodeFromName(const std::string& name) {
  return SDL_GetScancodeFromName(name.c_str());
}

}  // namespace arbolux
