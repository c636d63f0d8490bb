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
    EXPECT_EQ(virtualKeyFromSdl(sdl, sdlScancodeFromName(c.sdlName)), c.vk) << c.sdlName;
    // Synthetic input may come without a scan code: the key code alone decides.
    EXPECT_EQ(virtualKeyFromSdl(sdl, 0), c.vk) << c.sdlName;
  }
}

// The digit row gives the digits' codes by the keys' places, whatever the
// layout types on them unshifted; other keys follow what they type.
TEST(KeyCodes, TheDigitRowCountsByPlaceOtherKeysByWhatTheyType) {
  struct Case {
    const char* what;
    int32_t keycode;         // what the layout types (SDL key codes are code points)
    const char* placeOfKey;  // the key's place (US names of the scan codes)
    uint32_t vk;
  };
  const Case cases[] = {
      {"French 2 key: e acute", 0xE9, "2", '2'},
      {"French 1 key: ampersand", '&', "1", '1'},
      {"French 0 key: a grave", 0xE0, "0", '0'},
      {"French 9 key: c cedilla", 0xE7, "9", '9'},
      {"Lithuanian 3 key: e ogonek", 0x119, "3", '3'},
      {"French A on the Q place", 'a', "Q", 'A'},
      {"German Z on the Y place", 'z', "Y", 'Z'},
      {"Keypad 2 is not the digit row", sdlKeycodeFromName("Keypad 2"), "Keypad 2",
       VK_NUMPAD0 + 2},
      {"A digit typed off the digit row is the digit", '2', "Q", '2'},
  };
  for (const Case& c : cases) {
    const int32_t scancode = sdlScancodeFromName(c.placeOfKey);
    ASSERT_NE(scancode, 0) << c.what;
    EXPECT_EQ(virtualKeyFromSdl(c.keycode, scancode), c.vk) << c.what;
  }
}

TEST(KeyCodes, KeysWithoutCodeGiveZero) {
  EXPECT_EQ(virtualKeyFromSdl(0, 0), 0u);
  EXPECT_EQ(virtualKeyFromSdl(0x00E4, sdlScancodeFromName("'")), 0u);  // a letter of another layout
  EXPECT_EQ(virtualKeyFromSdl(sdlKeycodeFromName("AudioMute"), sdlScancodeFromName("AudioMute")),
            0u);
}

}  // namespace
}  // namespace arbolux
