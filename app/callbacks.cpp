/*
 * Routes the window framework's device, frame and input events to the bound targets and judges
 * whether a device can run the shader path. The targets sit in one shared record that is read
 * afresh on each event, so a change made through setCallbackTargets counts from the next event on.
 * A null target is skipped, which lets events arrive before binding or after the application is
 * unbound.
 */
#include "app/callbacks.h"

#include "app/application.h"
#include "app/settings.h"
#include "app/texts.h"
#include "base/log.h"
#include "platform/imgui/dialog_resource_manager.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

constexpr uint32_t kShaderVersion11 = 0x0101;

// The record starts with null pointers, so an event that comes before the first setCallbackTargets
// reaches no target.
CallbackTargets& targets() {
  static CallbackTargets current;
  return current;
}

}  // namespace

// Replaces the whole record, so a pointer left out becomes null. To unbind only the application,
// pass a copy of callbackTargets() with that one field cleared.
void setCallbackTargets(const CallbackTargets& newTargets) { targets() = newTargets; }
const CallbackTargets& callbackTargets() { return targets(); }

bool deviceAcceptable(const DeviceCaps& caps, bool useShader) {
  if (!useShader) return true;
  // A version holds the major number above the minor one, so 0x0200 passes against 0x0101.
  return caps.postPixelShaderBlending && caps.cubeTextures &&
         caps.pixelShaderVersion >= kShaderVersion11 && caps.floatCubeRenderTargets &&
         caps.depth16 && caps.depthStencilMatch;
}

void modifySettings(DeviceSettings* settings, const DeviceCaps& caps, bool useShader) {
  if (!useShader) return;
  const bool hardware =
      caps.hardwareTransformAndLight && caps.vertexShaderVersion >= kShaderVersion11;
  // This assigns rather than adds: flags already in the settings are dropped. Without shaders they
  // stay as they came.
  settings->behaviorFlags =
      hardware ? CREATE_HARDWARE_VERTEXPROCESSING : CREATE_SOFTWARE_VERTEXPROCESSING;
  // Direct3D allows a pure device only together with hardware vertex processing, hence both tests.
  if (hardware && caps.pureDevice) settings->behaviorFlags |= CREATE_PUREDEVICE;
}

bool IsDeviceAcceptable(const DeviceCaps& caps, bool, void*) {
  return deviceAcceptable(caps, settings().useShader);
}

bool ModifyDeviceSettings(DeviceSettings* deviceSettings, const DeviceCaps& caps, void*) {
  modifySettings(deviceSettings, caps, settings().useShader);
  return true;
}

int OnCreateDevice(Device* device, const SurfaceDesc& backBuffer, void* user) {
  if (Application* app = targets().application) app->onCreateDevice(device, backBuffer, user);
  if (targets().resourceManager) targets().resourceManager->onCreateDevice(device);
  return 0;
}

int OnResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user) {
  log(texts::kLogDeviceReset);
  if (Application* app = targets().application) app->onResetDevice(device, backBuffer, user);
  if (targets().resourceManager) targets().resourceManager->onResetDevice();
  return 0;
}

void OnLostDevice(void* user) {
  if (Application* app = targets().application) app->onLostDevice(user);
  if (targets().resourceManager) targets().resourceManager->onLostDevice();
}

void OnDestroyDevice(void* user) {
  if (Application* app = targets().application) app->onDestroyDevice(user);
  if (targets().resourceManager) targets().resourceManager->onDestroyDevice();
}

void OnFrameMove(Device*, double, float, void*) {}

void OnFrameRender(Device*, double, float elapsedSeconds, void*) {
  if (Application* app = targets().application) app->renderFrame(elapsedSeconds);
}

int MsgProc(const Message& message, bool* noFurtherProcessing, void*) {
  bool taken = targets().resourceManager && targets().resourceManager->msgProc(message);
  // A dialog of the application's over the panel (the failure box) comes first.
  if (!taken && targets().application) taken = targets().application->msgProc(message);
  // The next target is asked only while the message is still untaken, so one click cannot act in
  // two places.
  if (!taken && targets().controlPanel) taken = targets().controlPanel->msgProc(message);
  if (!taken && targets().application) taken = targets().application->viewMsgProc(message);
  // Written for false as well as true, so the caller need not preset its flag.
  if (noFurtherProcessing) *noFurtherProcessing = taken;
  return 0;
}

void KeyboardProc(uint32_t virtualKey, bool down, bool alt, void* user) {
  if (Application* app = targets().application) app->onKeyboard(virtualKey, down, alt, user);
}

void MouseProc(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
               int y, void*) {
  if (Application* app = targets().application) {
    app->onMouse(left, right, middle, side1, side2, wheelDelta, x, y);
  }
}

void OnGUIEvent(uint32_t event, int id, Control* control, void* user) {
  if (Application* app = targets().application) app->onGuiEvent(event, id, control, user);
}

}  // namespace arbolux
