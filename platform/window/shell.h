#pragma once
// Shell services: message boxes and the close request.
#include <cstdint>
#include <string>

namespace arbolux {

enum : uint32_t { MB_OK = 0x0, MB_ICONERROR = 0x10 };

// Shows a modal message box (UTF-8 texts); offscreen and without a display,
// the caption and the text go to stderr.
void messageBox(const std::string& text, const std::string& caption, uint32_t style);

// Asks the main loop to close the window at the next opportunity (the close
// message); the loop then ends with exit code 0. Async-signal-safe.
void requestClose();
bool closeRequested();
void clearCloseRequest();

}  // namespace arbolux
