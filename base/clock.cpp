#include "base/clock.h"

#include <chrono>

#include <time.h>

namespace arbolux {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kVirtualFramesPerSecond = 60;

struct VirtualClock {
  bool enabled = false;
  int64_t base = 0;    // the real counter when the clock was switched on
  int64_t frames = 0;  // advances so far
};
VirtualClock& virtualClockState() {
  static VirtualClock clock;
  return clock;
}

int64_t realCounter() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

int64_t queryPerformanceCounter() {
  const VirtualClock& clock = virtualClockState();
  if (!clock.enabled) return realCounter();
  // Computed from the frame count, so that frames average exactly 1/60 s.
  return clock.base + clock.frames * kNanosecondsPerSecond / kVirtualFramesPerSecond;
}

int64_t queryPerformanceFrequency() { return kNanosecondsPerSecond; }

void setVirtualClock(bool enabled) {
  VirtualClock& clock = virtualClockState();
  if (enabled == clock.enabled) return;
  // Switched on, the counter goes on from the real reading, without a jump back.
  if (enabled) {
    clock.base = realCounter();
    clock.frames = 0;
  }
  clock.enabled = enabled;
}

bool virtualClock() { return virtualClockState().enabled; }

void advanceVirtualClock() {
  VirtualClock& clock = virtualClockState();
  if (clock.enabled) ++clock.frames;
}

void takeBackVirtualClock() {
  VirtualClock& clock = virtualClockState();
  if (clock.enabled && clock.frames > 0) --clock.frames;
}

double wallClockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace arbolux
