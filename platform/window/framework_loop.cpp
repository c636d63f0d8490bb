// The main loop and the modal loop: events, frame move, frame render, present.
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/escape.h"
#include "base/frame_stats.h"
#include "base/process_cpu.h"
#include "platform/gl/png_writer.h"
#include "platform/window/framework_state.h"
#include "platform/window/shell.h"

namespace arbolux {
namespace {

constexpr float kVirtualFrameSeconds = 1.0f / 60.0f;
constexpr double kFpsInterval = 0.5;

void startClock(FrameworkState& fw) {
  fw.startCount = fw.lastCount = queryPerformanceCounter();
  fw.time = 0.0;
  fw.fpsStart = 0.0;
  fw.fpsFrames = 0;
}

// Reads the last frame's back buffer into the snapshot file.
bool writeSnapshot(FrameworkState& fw) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  fw.device->flush();
  if (!fw.device->readBackBuffer(&width, &height, &rgba)) {
    std::fprintf(stderr, "arbolux: the back buffer could not be read for the snapshot\n");
    return false;
  }
  const std::string& path = runConfig().snapshotPath;
  std::string error;
  if (!writePng(path, width, height, rgba, &error)) {
    std::fprintf(stderr, "arbolux: cannot write the snapshot %s: %s\n",
                 escapeControls(path).c_str(), error.c_str());
    return false;
  }
  return true;
}

// Real time, also in scripted runs, whose frame clock is virtual.
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU clock of --stats: the GL driver's rasterizer threads left out.
ProcessCpuClock& cpuClock() {
  static ProcessCpuClock clock("llvmpipe-");
  return clock;
}

// Measures one frame for --stats: wall and CPU time from its start to its
// picture presented (less the writing of a snapshot), the pick's time and
// the device's counts.
class FrameMeter {
 public:
  explicit FrameMeter(const FrameworkState& fw) : on_(runConfig().stats) {
    if (!on_) return;
    fw_ = &fw;
    wall_ = wallSeconds();
    cpu_ = cpuClock().seconds();
    waitingBefore_ = fw.waitingFrames;
    frameStats().takePickTime();  // a pick outside a frame (a modal loop's) does not count
  }
  void finish() {
    if (!on_) return;
    FrameSample sample;
    sample.wallMs = (wallSeconds() - wall_ - fw_->snapshotWallSeconds) * 1e3;
    sample.cpuMs = (cpuClock().seconds() - cpu_ - fw_->snapshotCpuSeconds) * 1e3;
    sample.pickUs = frameStats().takePickTime();
    if (fw_->waitingFrames != waitingBefore_) return;  // a load's progress: not counted
    if (fw_->device) {
      const DeviceStats stats = fw_->device->stats();
      sample.triangles = stats.triangles;
      sample.beams = stats.cylinderDraws + stats.beamsDrawn + stats.points;
    }
    frameStats().add(sample);
  }

 private:
  bool on_;
  const FrameworkState* fw_ = nullptr;
  double wall_ = 0.0, cpu_ = 0.0;
  int64_t waitingBefore_ = 0;
};

// After the last frame of a scripted run: the snapshot, then the end of the loop.
void finishScriptedRun(FrameworkState& fw) {
  fw.quit = true;
  fw.exitCode = 0;
  if (runConfig().snapshotPath.empty()) return;
  const double wall = wallSeconds(), cpu = runConfig().stats ? cpuClock().seconds() : 0.0;
  fw.snapshotWritten = writeSnapshot(fw);
  if (runConfig().stats) {
    fw.snapshotWallSeconds = wallSeconds() - wall;
    fw.snapshotCpuSeconds = cpuClock().seconds() - cpu;
  }
  if (!fw.snapshotWritten) fw.exitCode = 1;
}

// A frame counts toward --frames unless the application marked it waiting.
void countFrame(FrameworkState& fw) {
  const RunConfig& run = runConfig();
  if (fw.waitingFrame) {
    fw.waitingFrame = false;
    takeBackVirtualClock();
    ++fw.waitingFrames;
    if (!fw.quit && run.waitingFrames && fw.waitingFrames >= *run.waitingFrames)
      finishScriptedRun(fw);
    return;
  }
  ++fw.frames;
  if (!fw.quit && run.frames && fw.frames >= *run.frames) finishScriptedRun(fw);
}

void runFrame(FrameworkState& fw) {
  fw.nextFrameDue.reset();
  const float elapsed = nextElapsedSeconds(fw);
  fw.frameStart = fw.time;
  Device* device = fw.device.get();
  if (fw.frameMove.fn) fw.frameMove.fn(device, fw.time, elapsed, fw.frameMove.user);
  if (fw.frameRender.fn) fw.frameRender.fn(device, fw.time, elapsed, fw.frameRender.user);
  if (fw.pointerMoving) requestFrame(kVirtualFrameSeconds);
  countFrame(fw);
  presentFrame(fw);
  updateFps(fw);
}

// Waits out the rest of the frame interval (real time, also in scripted runs).
void keepFrameInterval(const FrameworkState& fw, std::chrono::steady_clock::time_point frameStart) {
  if (fw.quit || fw.frameInterval <= 0.0) return;
  std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(fw.frameInterval));
}

}  // namespace

float nextElapsedSeconds(FrameworkState& fw) {
  const int64_t now = queryPerformanceCounter();
  float elapsed = static_cast<float>(static_cast<double>(now - fw.lastCount) /
                                     static_cast<double>(queryPerformanceFrequency()));
  if (virtualClock() || (fw.rested && elapsed > kVirtualFrameSeconds))
    elapsed = kVirtualFrameSeconds;
  fw.rested = false;
  fw.lastCount = now;
  fw.time = static_cast<double>(now - fw.startCount) /
            static_cast<double>(queryPerformanceFrequency());
  return elapsed;
}

void updateFps(FrameworkState& fw) {
  ++fw.fpsFrames;
  const double span = fw.time - fw.fpsStart;
  if (span < kFpsInterval) return;
  fw.fps = static_cast<float>(static_cast<double>(fw.fpsFrames) / span);
  fw.fpsStart = fw.time;
  fw.fpsFrames = 0;
}

void presentFrame(FrameworkState& fw) {
  if (!fw.device) return;
  fw.device->present();
  fw.window->swap();
}

int mainLoop() {
  FrameworkState& fw = framework();
  if (!fw.device) {
    fw.exitCode = 1;
    return fw.exitCode;
  }
  fw.quit = false;
  fw.exitCode = 0;
  fw.frames = 0;
  fw.waitingFrames = 0;
  fw.waitingFrame = false;
  fw.frameInterval = 0.0;
  fw.snapshotWritten = false;
  fw.snapshotWallSeconds = fw.snapshotCpuSeconds = 0.0;
  startClock(fw);
  fw.nextFrameDue.reset();
  while (!fw.quit) {
    waitForNextFrame(fw);
    FrameMeter meter(fw);
    const auto frameStart = std::chrono::steady_clock::now();
    advanceVirtualClock();
    pumpEvents(fw);
    if (fw.quit) break;
    deliverMouse(fw);
    runFrame(fw);
    meter.finish();
    keepFrameInterval(fw, frameStart);
  }
  return fw.exitCode;
}

void markWaitingFrame() { framework().waitingFrame = true; }

void setFrameInterval(double seconds) { framework().frameInterval = seconds; }

void abandonRun(int exitCode) {
  FrameworkState& fw = framework();
  fw.quit = true;
  fw.exitCode = exitCode;
}

bool runModal(const std::function<bool(const Message&)>& onMessage,
              const std::function<bool(float elapsed)>& frame, const std::function<bool()>& busy,
              double idleSeconds) {
  FrameworkState& fw = framework();
  if (!fw.device) return false;
  bool first = true;
  while (true) {
    if (!first && busy && !busy()) waitForModalInput(fw, idleSeconds);
    first = false;
    advanceVirtualClock();
    if (!pumpModalEvents(fw, onMessage)) return false;
    const float elapsed = nextElapsedSeconds(fw);
    if (!frame(elapsed)) return true;
    presentFrame(fw);
    updateFps(fw);
  }
}

}  // namespace arbolux
