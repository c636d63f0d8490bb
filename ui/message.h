#pragma once
// A window message as the framework hands it to the message callback and the
// dialogs: keys carry Windows virtual-key codes, mouse positions client pixels.
#include <cstdint>
#include <string>

namespace arbolux {

struct Message {
  enum class Type : uint8_t {
    KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseWheel, Text, Close, Resize,
    Expose,  // the window's contents were lost and are drawn anew
  };
  enum Button : uint8_t { Left = 0, Right = 1, Middle = 2, Side1 = 3, Side2 = 4 };
  Type type = Type::MouseMove;
  uint32_t virtualKey = 0;  // KeyDown / KeyUp
  bool alt = false;         // KeyDown / KeyUp
  bool ctrl = false;        // KeyDown / KeyUp: a Control key is held
  bool shift = false;       // KeyDown / KeyUp: a Shift key is held
  bool repeat = false;      // KeyDown arriving from auto-repeat
  uint8_t button = 0;       // MouseDown / MouseUp
  uint8_t clicks = 1;       // MouseDown: 2 for the second press of a double click
  int x = 0, y = 0;         // mouse position; Resize: the new client size
  int wheelDelta = 0;       // MouseWheel, in multiples of 120 per notch
  std::string text;         // Text: UTF-8 typed characters
};

// Windows virtual-key codes used by the system.
enum : uint32_t {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F5 = 0x74, VK_F8 = 0x77, VK_F12 = 0x7B,
};

}  // namespace arbolux
