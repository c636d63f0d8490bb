#pragma once
// Shell services: message boxes, the close request, the high-resolution counter.
#include <cstdint>
#include <string>

namespace arbolux {

enum : uint32_t { MB_OK = 0x0, MB_ICONERROR = 0x10 };

// Shows a modal message box (UTF-8 texts); without a display, the caption and
// the text go to stderr.
void messageBox(const std::string& text, const std::string& caption, uint32_t style);

// Asks the main loop to close the window at the next opportunity (the close
// message); the loop then ends with exit code 0.
void requestClose();
bool closeRequested();
void clearCloseRequest();

// Monotonic counter with sub-microsecond resolution, and its counts per second.
// In a scripted run (--frames) the counter is virtual: it advances by exactly
// frequency / 60 per frame when the framework calls advanceVirtualClock().
int64_t queryPerformanceCounter();
int64_t queryPerformanceFrequency();
void setVirtualClock(bool enabled);
bool virtualClock();
void advanceVirtualClock();

}  // namespace arbolux
