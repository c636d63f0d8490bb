#include <gtest/gtest.h>

#include "platform/window/key_codes.h"
#include "ui/message.h"

namespace arbolux {
namespace {

TEST(KeyCodes, KeysMapToTheirVirtualKeyCodes) {
  struct Case {
    const char* sdlName;
    uint32_t vk;
  };
  const Case cases[] = {
      {"A", 'A'},           {"L", 'L'},           {"Z", 'Z'},
      {"0", '0'},           {"2", '2'},           {"9", '9'},
      {"Space", VK_SPACE},  {"Return", VK_RETURN}, {"Keypad Enter", VK_RETURN},
      {"Escape", VK_ESCAPE}, {"Pause", VK_PAUSE},  {"Backspace", VK_BACK},
      {"Tab", VK_TAB},      {"F1", VK_F1},        {"F2", VK_F2},
      {"F3", VK_F3},        {"F8", VK_F8},        {"F12", VK_F12},
      {"F13", VK_F13},      {"Left", VK_LEFT},    {"Right", VK_RIGHT},
      {"Up", VK_UP},        {"Down", VK_DOWN},    {"Left Shift", VK_SHIFT},
      {"Right Shift", VK_SHIFT}, {"Left Ctrl", VK_CONTROL}, {"Right Ctrl", VK_CONTROL},
      {"Left Alt", VK_MENU}, {"Right Alt", VK_MENU}, {"PageUp", VK_PRIOR},
      {"PageDown", VK_NEXT}, {"Home", VK_HOME},    {"End", VK_END},
      {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Keypad 0", VK_NUMPAD0},
      {"Keypad 1", VK_NUMPAD0 + 1}, {"Keypad 9", VK_NUMPAD0 + 9}, {"-", VK_OEM_MINUS},
      {",", VK_OEM_COMMA},  {"/", VK_OEM_2},
  };
  for (const Case& c : cases) {
    const int32_t sdl = sdlKeycodeFromName(c.sdlName);
    ASSERT_NE(sdl, 0) << c.sdlName;
    EXPECT_EQ(virtualKeyFromSdl(sdl), c.vk) << c.sdlName;
  }
}

TEST(KeyCodes, KeysWithoutCodeGiveZero) {
  EXPECT_EQ(virtualKeyFromSdl(0), 0u);
  EXPECT_EQ(virtualKeyFromSdl(0x00E4), 0u);  // a letter of another layout
  EXPECT_EQ(virtualKeyFromSdl(sdlKeycodeFromName("AudioMute")), 0u);
}

}  // namespace
}  // namespace arbolux
