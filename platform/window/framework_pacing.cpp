// When the next frame starts. Scripted runs (the virtual clock) play their
// frames back to back. A window draws a frame when input arrives, or when
// the last frame asked for the next one (a fade or a glide going on) and its
// time has come; otherwise it waits for input without spinning.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "platform/window/framework_state.h"
#include "platform/window/shell.h"

namespace arbolux {
namespace {

// A wait for input wakes this often to see whether a signal asked to close.
constexpr double kCloseCheckSeconds = 0.25;

double secondsNow(const FrameworkState& fw) {
  return static_cast<double>(queryPerformanceCounter() - fw.startCount) /
         static_cast<double>(queryPerformanceFrequency());
}

// Waits until an event is pending or until seconds have passed (none: no
// limit); true when an event is pending.
bool waitForEvent(std::optional<double> seconds, const FrameworkState& fw) {
  const double end = seconds ? secondsNow(fw) + *seconds : 0.0;
  while (!closeRequested()) {
    double slice = kCloseCheckSeconds;
    if (seconds) slice = std::min(slice, end - secondsNow(fw));
    if (seconds && slice <= 0.0) return false;
    const int ms = std::max(1, static_cast<int>(std::ceil(slice * 1000.0)));
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) return true;
  }
  return false;
}

}  // namespace

void requestFrame(double withinSeconds) {
  FrameworkState& fw = framework();
  const double due = fw.frameStart + std::max(withinSeconds, 0.0);
  fw.nextFrameDue = fw.nextFrameDue ? std::min(*fw.nextFrameDue, due) : due;
}

void waitForNextFrame(FrameworkState& fw) {
  fw.rested = false;
  if (virtualClock() || !fw.window || fw.frames == 0) return;
  if (fw.nextFrameDue) {
    const double left = *fw.nextFrameDue - secondsNow(fw);
    if (left > 0.0) waitForEvent(left, fw);
    return;
  }
  waitForEvent(std::nullopt, fw);
  fw.rested = true;
}

bool waitForModalInput(FrameworkState& fw, double seconds) {
  if (virtualClock() || !fw.window) return true;
  return waitForEvent(seconds, fw);
}

}  // namespace arbolux
