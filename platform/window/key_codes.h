#pragma once
// Translation of SDL key codes into the Windows virtual-key codes that the
// callbacks, the scenes and the dialogs work with.
#include <cstdint>
#include <string>

namespace arbolux {

// Virtual-key codes beyond the ones in message.h.
enum : uint32_t {
  VK_CAPITAL = 0x14, VK_SNAPSHOT = 0x2C, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F, VK_F13 = 0x7C, VK_F24 = 0x87, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
};

// The virtual-key code of an SDL key (SDL_Keycode, SDL_Scancode); 0 for keys
// without one. The keys of the main keyboard's digit row count by their place
// (the scan code), whatever the layout puts on them unshifted ("é" on a French
// keyboard), as Windows gives them the digits' codes; every other key counts
// by what it types (the key code), so letters follow the layout.
uint32_t virtualKeyFromSdl(int32_t sdlKeycode, int32_t sdlScancode);

// SDL's key code and scan code for a key name such as "A", "F1" or "Left
// Shift" (for tests; the key code follows the current layout).
int32_t sdlKeycodeFromName(const std::string& name);
int32_t sdlScancodeFromName(const std::string& name);

}  // namespace arbolux
