#pragma once
// The application framework: window, device creation, the main loop and the
// callbacks it drives. One framework per process (free functions).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "render/device.h"  // Device, DeviceCaps, DeviceSettings, SurfaceDesc of the callbacks
#include "ui/message.h"

namespace arbolux {

// What the command line asks of the loop; set before frameworkInit.
struct RunConfig {
  bool offscreen = false;     // render without a window on the display (SDL's offscreen driver)
  std::optional<int> frames;  // quit cleanly after this many frames, on the virtual clock
  std::optional<int> waitingFrames;  // quit cleanly at this waiting frame (see markWaitingFrame)
  std::string snapshotPath;   // PNG of the last frame; empty: none
  std::optional<std::pair<int, int>> pointer;  // pointer position (client pixels) for every frame
  // With pointer: the pointer moves in a straight line from pointer to here,
  // reaching it on the last frame (of frames, or of kPointerLineFrames).
  std::optional<std::pair<int, int>> pointerTo;
  bool stats = false;  // measure every frame (frameStats())
};
inline constexpr int kPointerLineFrames = 60;
void setRunConfig(RunConfig config);
const RunConfig& runConfig();

using DeviceAcceptableFn = bool (*)(const DeviceCaps& caps, bool windowed, void* user);
using ModifySettingsFn = bool (*)(DeviceSettings* settings, const DeviceCaps& caps, void* user);
using DeviceCreatedFn = int (*)(Device* device, const SurfaceDesc& backBuffer, void* user);
using DeviceResetFn = int (*)(Device* device, const SurfaceDesc& backBuffer, void* user);
using DeviceLostFn = void (*)(void* user);
using DeviceDestroyedFn = void (*)(void* user);
using FrameMoveFn = void (*)(Device* device, double time, float elapsed, void* user);
using FrameRenderFn = void (*)(Device* device, double time, float elapsed, void* user);
using KeyboardFn = void (*)(uint32_t virtualKey, bool down, bool alt, void* user);
using MouseFn = void (*)(bool left, bool right, bool middle, bool side1, bool side2,
                         int wheelDelta, int x, int y, void* user);
using MsgProcFn = int (*)(const Message& message, bool* noFurtherProcessing, void* user);

void setCallbackDeviceCreated(DeviceCreatedFn fn, void* user = nullptr);
void setCallbackDeviceReset(DeviceResetFn fn, void* user = nullptr);
void setCallbackDeviceLost(DeviceLostFn fn, void* user = nullptr);
void setCallbackDeviceDestroyed(DeviceDestroyedFn fn, void* user = nullptr);
void setCallbackKeyboard(KeyboardFn fn, void* user = nullptr);
void setCallbackMouse(MouseFn fn, bool includeMouseMove, void* user = nullptr);
void setCallbackMsgProc(MsgProcFn fn, void* user = nullptr);
void setCallbackFrameRender(FrameRenderFn fn, void* user = nullptr);
void setCallbackFrameMove(FrameMoveFn fn, void* user = nullptr);
void setCursorSettings(bool showInFullscreen, bool clipInFullscreen);

// Start options; returns false when there is nothing to show on (no display
// and not offscreen), after saying so on stderr.
bool frameworkInit(bool parseCommandLine, bool handleDefaultHotkeys, bool showMsgBoxOnError,
                   bool handleAltEnter);
bool createWindow(const std::string& title);
// Creates the GL context and device with the suggested size (0: 1024 x 768),
// asks the two deciding callbacks, then calls device-created and device-reset.
int createDevice(bool windowed, int suggestedWidth, int suggestedHeight,
                 DeviceAcceptableFn acceptable, ModifySettingsFn modify, void* user = nullptr);
// Runs until the window closes; the exit code is then getExitCode().
// Scripted runs (frames set) play their frames back to back; a window waits
// for input between frames unless a frame asked for the next (requestFrame).
int mainLoop();
// During a frame: the next frame is wanted at the latest withinSeconds after
// this one began, input or not (a fade or a glide going on).
void requestFrame(double withinSeconds);
// Ends the main loop after the current frame with exitCode; a scripted run
// then writes no snapshot.
void abandonRun(int exitCode);
// Marks the frame being drawn as one that shows work going on elsewhere (a
// load's progress): it does not count toward RunConfig::frames and takes back
// its advance of the virtual clock. The RunConfig::waitingFrames-th such frame
// is the last of the run, as the last counted frame would be.
void markWaitingFrame();
// The least time from the start of one frame to the start of the next, kept
// by waiting the rest of it; 0 (at the start): none, frames follow at once.
void setFrameInterval(double seconds);
int getExitCode();
// The framework's own teardown: device lost and destroyed callbacks, then
// the device and the window go. Does nothing when there is no device.
void frameworkTeardown();
// Ends the process with getExitCode() after frameworkTeardown().
void shutdown();
// Whether the last frame of a --snapshot run was written.
bool snapshotWritten();

Device* getDevice();
float getFps();
SurfaceDesc backBufferSize();
bool hasWindow();

// Runs a nested modal loop: frame(elapsed) is called every frame after the
// pending events went to onMessage; it returns false to end the loop.
// Used by the folder chooser; returns false when the window was closed.
// While busy() is false (nothing to show before new input) a window waits
// for input between frames, at most idleSeconds; without busy it never waits.
bool runModal(const std::function<bool(const Message&)>& onMessage,
              const std::function<bool(float elapsed)>& frame,
              const std::function<bool()>& busy = {}, double idleSeconds = 0.25);

}  // namespace arbolux
