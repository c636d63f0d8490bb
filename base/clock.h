#pragma once
// The high-resolution counter the frame timers read. In a scripted run
// (--frames) the counter is virtual: it advances by exactly frequency / 60 per
// frame when the main loop calls advanceVirtualClock(); a frame that does not
// count (one that waits on a load) takes its advance back.
#include <cstdint>

namespace arbolux {

// Monotonic counter with sub-microsecond resolution, and its counts per second.
int64_t queryPerformanceCounter();
int64_t queryPerformanceFrequency();
void setVirtualClock(bool enabled);
bool virtualClock();
void advanceVirtualClock();
// Undoes the last advance; nothing when there was none.
void takeBackVirtualClock();
// Real time in seconds on a steady clock, also in scripted runs (for measurements).
double wallClockSeconds();

}  // namespace arbolux
