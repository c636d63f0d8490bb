// The main loop and the modal loop: events, frame move, frame render, present.
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/escape.h"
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

// After the last frame of a scripted run: the snapshot, then the end of the loop.
void finishScriptedRun(FrameworkState& fw) {
  fw.quit = true;
  fw.exitCode = 0;
  if (runConfig().snapshotPath.empty()) return;
  fw.snapshotWritten = writeSnapshot(fw);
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
  const float elapsed = nextElapsedSeconds(fw);
  Device* device = fw.device.get();
  if (fw.frameMove.fn) fw.frameMove.fn(device, fw.time, elapsed, fw.frameMove.user);
  if (fw.frameRender.fn) fw.frameRender.fn(device, fw.time, elapsed, fw.frameRender.user);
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
  if (virtualClock()) elapsed = kVirtualFrameSeconds;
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
  startClock(fw);
  while (!fw.quit) {
    const auto frameStart = std::chrono::steady_clock::now();
    advanceVirtualClock();
    pumpEvents(fw);
    if (fw.quit) break;
    deliverMouse(fw);
    runFrame(fw);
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
              const std::function<bool(float elapsed)>& frame) {
  FrameworkState& fw = framework();
  if (!fw.device) return false;
  while (true) {
    advanceVirtualClock();
    if (!pumpModalEvents(fw, onMessage)) return false;
    const float elapsed = nextElapsedSeconds(fw);
    if (!frame(elapsed)) return true;
    presentFrame(fw);
    updateFps(fw);
  }
}

}  // namespace arbolux
