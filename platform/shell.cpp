#include "platform/shell.h"

#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/framework.h"
#include "platform/gl_window.h"

namespace arbolux {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kVirtualFramesPerSecond = 60;

std::atomic<bool> closeRequest{false};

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

// Message boxes need a real window system; offscreen runs and runs without a
// display write to stderr instead.
bool canShowMessageBox() {
  if (!options().snapshot.empty() || !displayAvailable()) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

void messageBox(const std::string& text, const std::string& caption, uint32_t style) {
  if (canShowMessageBox()) {
    const Uint32 flags = (style & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

void requestClose() { closeRequest = true; }
bool closeRequested() { return closeRequest; }
void clearCloseRequest() { closeRequest = false; }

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

}  // namespace arbolux
