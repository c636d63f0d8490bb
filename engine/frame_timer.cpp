// The scenes' frame timer: the time between two renders of a scene, from the
// high-resolution counter, capped so that a slow frame advances at most 0.033 s.
#include <cmath>

#include "base/clock.h"
#include "engine/scene.h"

namespace arbolux {

namespace {
constexpr float kFrameCap = 0.033f;

// Never destroyed: scenes held by static objects may still read it at exit.
FrameCounter& installedCounter() {
  static FrameCounter* counter = new FrameCounter();
  return *counter;
}
}  // namespace

void setFrameCounter(FrameCounter counter) {
  FrameCounter& installed = installedCounter();
  installed.count = counter.count ? std::move(counter.count) : queryPerformanceCounter;
  installed.frequency =
      counter.frequency ? std::move(counter.frequency) : queryPerformanceFrequency;
}

const FrameCounter& frameCounter() {
  FrameCounter& installed = installedCounter();
  if (!installed.count) installed.count = queryPerformanceCounter;
  if (!installed.frequency) installed.frequency = queryPerformanceFrequency;
  return installed;
}

// The first frame after construction or init only takes the reference
// reading and keeps the previous frameSeconds. A quotient that is not finite
// (frequency 0) becomes the cap; a negative one (a counter that went back) stays.
void Scene::updateTimer() {
  frameBegan_ = wallClockSeconds();
  if (firstFrame_) {
    currentCount_ = frameCounter().count();
    lastCount_ = currentCount_;
    return;
  }
  lastCount_ = currentCount_;
  currentCount_ = frameCounter().count();
  const double quotient = static_cast<double>(currentCount_ - lastCount_) /
                          static_cast<double>(counterFrequency_);
  frameSeconds_ = static_cast<float>(quotient);
  if (!std::isfinite(frameSeconds_) || !(frameSeconds_ < kFrameCap)) frameSeconds_ = kFrameCap;
}

}  // namespace arbolux
