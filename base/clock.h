#pragma once
// The high-resolution counter the frame timers read. In a scripted run
// (--frames) the counter is virtual: it advances by exactly frequency / 60 per
// frame when the main loop calls advanceVirtualClock().
#include <cstdint>

namespace arbolux {

// Monotonic counter with sub-microsecond resolution, and its counts per second.
int64_t queryPerformanceCounter();
int64_t queryPerformanceFrequency();
void setVirtualClock(bool enabled);
bool virtualClock();
void advanceVirtualClock();

}  // namespace arbolux
