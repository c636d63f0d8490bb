#pragma once
// The desktop's clipboard, through SDL.
#include <optional>
#include <string>

namespace arbolux {

// Puts UTF-8 text on the clipboard; false with the reason in *why.
bool copyToClipboard(const std::string& utf8, std::string* why);
// What the clipboard holds (none when it cannot be read). Starts SDL's
// video for the call when nothing in the process has (a test reading what
// the program put there).
std::optional<std::string> clipboardText();

}  // namespace arbolux
