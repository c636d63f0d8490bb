#pragma once
// The framework callbacks: two that decide which device is acceptable and how
// it is created, and thin ones that pass every event on to the application
// and, for device events and window messages, to the dialog resource manager
// and the control panel (window messages: the manager, the application's own
// dialogs, the panel, then the view).
#include <cstdint>

#include "platform/window/framework.h"

namespace arbolux {

class Application;
class Control;
class Dialog;
class DialogResourceManager;

// Where the callbacks deliver. The application is unbound before it is
// destroyed, so that the framework's teardown reaches only the resource manager.
struct CallbackTargets {
  Application* application = nullptr;
  DialogResourceManager* resourceManager = nullptr;
  Dialog* controlPanel = nullptr;
};
void setCallbackTargets(const CallbackTargets& targets);
const CallbackTargets& callbackTargets();

// The decisions, on a capability record and the "useshader" setting.
bool deviceAcceptable(const DeviceCaps& caps, bool useShader);
void modifySettings(DeviceSettings* settings, const DeviceCaps& caps, bool useShader);

// The callbacks; the deciding two read settings().useShader.
bool IsDeviceAcceptable(const DeviceCaps& caps, bool windowed, void* user);
bool ModifyDeviceSettings(DeviceSettings* settings, const DeviceCaps& caps, void* user);
int OnCreateDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
int OnResetDevice(Device* device, const SurfaceDesc& backBuffer, void* user);
void OnLostDevice(void* user);
void OnDestroyDevice(void* user);
void OnFrameMove(Device* device, double time, float elapsedSeconds, void* user);
void OnFrameRender(Device* device, double time, float elapsedSeconds, void* user);
int MsgProc(const Message& message, bool* noFurtherProcessing, void* user);
void KeyboardProc(uint32_t virtualKey, bool down, bool alt, void* user);
void MouseProc(bool left, bool right, bool middle, bool side1, bool side2, int wheelDelta, int x,
               int y, void* user);
void OnGUIEvent(uint32_t event, int id, Control* control, void* user);

}  // namespace arbolux
