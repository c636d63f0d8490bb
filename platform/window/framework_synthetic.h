#pragma once
// Window events made up as the window system would send them, queued for the
// framework's next event pump (for tests of the main loop).
#include <string>

namespace arbolux {

// sdlKeyName as SDL names keys: "A", "Return", "F2", "Left".
void postKeyEvent(const std::string& sdlKeyName, bool down, bool alt = false, bool repeat = false);
// button: Message::Left .. Message::Side2; x, y in window pixels.
void postMouseButtonEvent(int button, bool down, int x, int y);
void postMouseMotionEvent(int x, int y);
void postMouseWheelEvent(int notches);
void postTextEvent(const std::string& utf8);
void postQuitEvent();
// Resizes the window; the size change arrives as an event.
void resizeWindow(int width, int height);

}  // namespace arbolux
