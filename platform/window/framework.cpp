// The framework's start and end: options, window, device creation, teardown.
#include "platform/window/framework.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "base/clock.h"
#include "platform/gl/gl_limits.h"
#include "platform/gl/gl_window.h"
#include "platform/window/display_loss.h"
#include "platform/window/framework_state.h"
#include "platform/window/shell.h"
#include "platform/window/window_size.h"

namespace arbolux {
namespace {

bool offscreenRun() { return runConfig().offscreen; }

RunConfig& runConfigStorage() {
  static RunConfig config;
  return config;
}

void reportError(const std::string& text) {
  if (framework().showMsgBoxOnError) {
    messageBox(text, "Arbolux", MB_ICONERROR);
  } else {
    std::fprintf(stderr, "arbolux: %s\n", text.c_str());
  }
}

void applyCursorSettings(FrameworkState& fw) {
  if (!fw.window) return;
  const bool fullscreen = fw.window->fullscreen();
  SDL_ShowCursor(!fullscreen || fw.showCursorInFullscreen ? SDL_ENABLE : SDL_DISABLE);
  SDL_SetWindowGrab(fw.window->sdl(),
                    fullscreen && fw.clipCursorInFullscreen ? SDL_TRUE : SDL_FALSE);
}

// Gives the (hidden) window the settings' size and mode.
void applyWindowSettings(FrameworkState& fw, const DeviceSettings& settings) {
  SDL_SetWindowSize(fw.window->sdl(), settings.width, settings.height);
  if (!offscreenRun()) fw.window->setFullscreen(!settings.windowed);
}

SurfaceDesc drawableSize(const FrameworkState& fw) {
  return {fw.window->drawableWidth(), fw.window->drawableHeight()};
}

void destroyDevice(FrameworkState& fw) {
  fw.device.reset();
  fw.backBuffer = {};
}

}  // namespace

void setRunConfig(RunConfig config) { runConfigStorage() = std::move(config); }
const RunConfig& runConfig() { return runConfigStorage(); }

FrameworkState& framework() {
  // Never destroyed: the teardown is explicit and the state must outlive every
  // static object that reaches the framework while being destroyed.
  static FrameworkState* state = new FrameworkState;
  return *state;
}

bool frameworkInit(bool parseCommandLine, bool handleDefaultHotkeys, bool showMsgBoxOnError,
                   bool handleAltEnter) {
  (void)parseCommandLine;  // the switches were parsed before anything else
  FrameworkState& fw = framework();
  fw.handleDefaultHotkeys = handleDefaultHotkeys;
  fw.showMsgBoxOnError = showMsgBoxOnError;
  fw.handleAltEnter = handleAltEnter;
  setVirtualClock(runConfig().frames.has_value());
  if (!offscreenRun() && !displayAvailable()) {
    std::fprintf(stderr,
                 "arbolux: no display to open a window on (DISPLAY is not set); "
                 "--snapshot FILE.png renders without one\n");
    return false;
  }
  fw.initialised = true;
  return true;
}

namespace {

// A hidden window of the size (shown once the device exists), or null after reporting why not.
std::unique_ptr<GlWindow> makeWindow(const std::string& title, int width, int height) {
  GlWindowOptions windowOptions;
  windowOptions.title = title;
  windowOptions.width = width;
  windowOptions.height = height;
  windowOptions.hidden = true;
  windowOptions.offscreen = offscreenRun();
  std::string error;
  std::unique_ptr<GlWindow> window = GlWindow::create(windowOptions, &error);
  if (!window) reportError("The window could not be created: " + error);
  return window;
}

}  // namespace

bool createWindow(const std::string& title) {
  FrameworkState& fw = framework();
  if (fw.window) return true;
  fw.title = title;
  for (bool& button : fw.buttons) button = false;  // a new window starts with no press
  fw.window = makeWindow(title, kDefaultWindowWidth, kDefaultWindowHeight);
  if (fw.window) endProcessWhenDisplayIsLost();
  return fw.window != nullptr;
}

namespace {

// The suggested size (0: the default) within what the device can make and,
// for a window, what the screen shows; a size that had to change is said once.
DeviceSettings proposedSettings(const FrameworkState& fw, bool windowed, int width, int height) {
  DeviceSettings settings;
  settings.windowed = windowed || offscreenRun();
  SizeLimit device;
  glSurfaceLimit(&device.width, &device.height);
  const SizeLimit screen = offscreenRun() ? SizeLimit{} : screenLimit(fw.window->sdl());
  const FittedSize fitted = fitWindowSize(width, height, device, screen);
  if (!fitted.note.empty()) std::fprintf(stderr, "arbolux: %s\n", fitted.note.c_str());
  settings.width = fitted.width;
  settings.height = fitted.height;
  return settings;
}

// Offscreen, the window's surface keeps the size the window was made with;
// drawing and the snapshot use its corner of the size asked for. A surface
// too small for that is replaced by a window made at that size; one large
// enough stays, so the snapshots that fit in it come out as they always did.
bool sizeOffscreenSurface(FrameworkState& fw, const DeviceSettings& settings) {
  if (!offscreenRun() ||
      (fw.window->madeWidth() >= settings.width && fw.window->madeHeight() >= settings.height))
    return true;
  std::unique_ptr<GlWindow> window = makeWindow(fw.title, settings.width, settings.height);
  if (!window) return false;
  fw.window = std::move(window);
  return true;
}

// Asks the two deciding callbacks about the device just made; false after
// reporting a device that is not acceptable.
bool decideSettings(FrameworkState& fw, DeviceSettings* settings, DeviceAcceptableFn acceptable,
                    ModifySettingsFn modify, void* user) {
  const DeviceCaps caps = fw.device->caps();
  if (acceptable && !acceptable(caps, settings->windowed, user)) {
    reportError("The graphics device (" + caps.renderer +
                ") lacks a capability this program needs (see \"useshader\" in config.xml).");
    return false;
  }
  const DeviceSettings proposed = *settings;
  if (modify) modify(settings, caps, user);
  fw.behaviorFlags = settings->behaviorFlags;
  if (settings->width <= 0 || settings->height <= 0) {
    settings->width = proposed.width;
    settings->height = proposed.height;
  }
  return true;
}

void showWindow(FrameworkState& fw, const DeviceSettings& settings) {
  applyWindowSettings(fw, settings);
  SDL_ShowWindow(fw.window->sdl());
  applyCursorSettings(fw);
  // Frames follow the display's refresh, as presenting does by default.
  if (!offscreenRun()) SDL_GL_SetSwapInterval(1);
}

}  // namespace

int createDevice(bool windowed, int suggestedWidth, int suggestedHeight,
                 DeviceAcceptableFn acceptable, ModifySettingsFn modify, void* user) {
  FrameworkState& fw = framework();
  if (!fw.window && !createWindow(fw.title)) return -1;
  DeviceSettings settings = proposedSettings(fw, windowed, suggestedWidth, suggestedHeight);
  if (!sizeOffscreenSurface(fw, settings)) return -1;
  applyWindowSettings(fw, settings);
  const SurfaceDesc created = drawableSize(fw);
  fw.device = createGlDevice(created.width, created.height);
  if (!fw.device) {
    reportError("The drawing device could not be created.");
    return -1;
  }
  if (!decideSettings(fw, &settings, acceptable, modify, user)) {
    destroyDevice(fw);
    return -1;
  }
  showWindow(fw, settings);
  const SurfaceDesc size = drawableSize(fw);
  if (size.width != created.width || size.height != created.height) {
    fw.device->resizeBackBuffer(size.width, size.height);
  }
  fw.backBuffer = size;
  if (fw.deviceCreated.fn) fw.deviceCreated.fn(fw.device.get(), size, fw.deviceCreated.user);
  if (fw.deviceReset.fn) fw.deviceReset.fn(fw.device.get(), size, fw.deviceReset.user);
  return 0;
}

int getExitCode() { return framework().exitCode; }
Device* getDevice() { return framework().device.get(); }
float getFps() { return framework().fps; }
SurfaceDesc backBufferSize() { return framework().backBuffer; }
bool hasWindow() { return framework().window != nullptr; }
bool snapshotWritten() { return framework().snapshotWritten; }

void frameworkTeardown() {
  FrameworkState& fw = framework();
  if (fw.device) {
    if (fw.deviceLost.fn) fw.deviceLost.fn(fw.deviceLost.user);
    if (fw.deviceDestroyed.fn) fw.deviceDestroyed.fn(fw.deviceDestroyed.user);
    destroyDevice(fw);
  }
  fw.window.reset();
}

void shutdown() {
  frameworkTeardown();
  std::exit(getExitCode());
}

void toggleFullscreen(FrameworkState& fw) {
  if (!fw.window || offscreenRun()) return;
  fw.window->setFullscreen(!fw.window->fullscreen());
  applyCursorSettings(fw);
  const SurfaceDesc size = drawableSize(fw);
  resizeDevice(fw, size.width, size.height, true);
}

void resizeDevice(FrameworkState& fw, int width, int height, bool force) {
  if (!fw.device || width <= 0 || height <= 0) return;
  if (!force && width == fw.backBuffer.width && height == fw.backBuffer.height) return;
  if (fw.deviceLost.fn) fw.deviceLost.fn(fw.deviceLost.user);
  fw.device->resizeBackBuffer(width, height);
  fw.backBuffer = {width, height};
  if (fw.deviceReset.fn) fw.deviceReset.fn(fw.device.get(), fw.backBuffer, fw.deviceReset.user);
}

}  // namespace arbolux
