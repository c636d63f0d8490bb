#pragma once
// The framework's state, shared by its files (not for use outside platform/window/).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_window.h"
#include "platform/window/framework.h"

union SDL_Event;

namespace arbolux {

template <class Fn>
struct CallbackSlot {
  Fn fn = nullptr;
  void* user = nullptr;
};

struct FrameworkState {
  CallbackSlot<DeviceCreatedFn> deviceCreated;
  CallbackSlot<DeviceResetFn> deviceReset;
  CallbackSlot<DeviceLostFn> deviceLost;
  CallbackSlot<DeviceDestroyedFn> deviceDestroyed;
  CallbackSlot<KeyboardFn> keyboard;
  CallbackSlot<MouseFn> mouse;
  CallbackSlot<MsgProcFn> msgProc;
  CallbackSlot<FrameRenderFn> frameRender;
  CallbackSlot<FrameMoveFn> frameMove;
  bool mouseMoveNotifications = false;
  bool showCursorInFullscreen = true, clipCursorInFullscreen = true;

  bool initialised = false;
  bool handleDefaultHotkeys = false, showMsgBoxOnError = true, handleAltEnter = true;
  std::string title;
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<GlDevice> device;
  SurfaceDesc backBuffer;
  uint32_t behaviorFlags = 0;

  bool quit = false;
  int exitCode = 0;
  int64_t frames = 0;         // counted ones
  int64_t waitingFrames = 0;  // see markWaitingFrame
  bool waitingFrame = false;  // the frame being drawn is one
  double frameInterval = 0.0;
  bool snapshotWritten = false;
  double snapshotWallSeconds = 0.0, snapshotCpuSeconds = 0.0;  // writing it (--stats)

  // Time: total seconds since the loop started, and the last counter reading.
  int64_t startCount = 0, lastCount = 0;
  double time = 0.0;
  double fpsStart = 0.0;
  int64_t fpsFrames = 0;
  float fps = 0.0f;

  // Pacing (framework_pacing.cpp): when the current frame began, when the
  // next one is due without input (none: only input starts it), and whether
  // the loop waited for input before this frame.
  double frameStart = 0.0;
  std::optional<double> nextFrameDue;
  bool rested = false;
  bool pointerMoving = false;  // the scripted pointer is still on its line

  // Mouse state as last reported, in client pixels.
  bool buttons[5] = {};
  int mouseX = 0, mouseY = 0;
};

FrameworkState& framework();

// A frame's elapsed seconds: exactly 1/60 on the virtual clock, and at most
// that after a wait for input (the view moves on from where it rested).
float nextElapsedSeconds(FrameworkState& fw);
// Before a frame of the main loop: waits for input or for the frame that was
// asked for (scripted runs never wait).
void waitForNextFrame(FrameworkState& fw);
// In a modal loop with nothing to do: waits for input, at most seconds;
// true when input is pending.
bool waitForModalInput(FrameworkState& fw, double seconds);
void updateFps(FrameworkState& fw);

// Takes every pending SDL event: callbacks and message callback, then the
// framework's own handling (close, resize, Alt+Enter).
void pumpEvents(FrameworkState& fw);
// Same, but every message goes to onMessage only (modal loops).
bool pumpModalEvents(FrameworkState& fw, const std::function<bool(const Message&)>& onMessage);
void deliverMouse(FrameworkState& fw);
// Where the scripted pointer is in a frame (0 the first).
std::pair<int, int> scriptedPointerAt(const RunConfig& config, int64_t frame);

// Device lost, new back-buffer size, device reset; nothing when the size is
// unchanged unless forced, or when the window is minimised to nothing.
void resizeDevice(FrameworkState& fw, int width, int height, bool force);
void toggleFullscreen(FrameworkState& fw);
void presentFrame(FrameworkState& fw);

}  // namespace arbolux
