// Registration of the framework's callbacks.
#include "platform/window/framework_state.h"

namespace arbolux {

// Every setter here replaces the earlier function and its user pointer together; a null function
// turns the callback off, since callers test fn first.
void setCallbackDeviceCreated(DeviceCreatedFn fn, void* user) { framework().deviceCreated = {fn, user}; }
void setCallbackDeviceReset(DeviceResetFn fn, void* user) { framework().deviceReset = {fn, user}; }
void setCallbackDeviceLost(DeviceLostFn fn, void* user) { framework().deviceLost = {fn, user}; }
void setCallbackDeviceDestroyed(DeviceDestroyedFn fn, void* user) {
  framework().deviceDestroyed = {fn, user};
}
void setCallbackKeyboard(KeyboardFn fn, void* user) { framework().keyboard = {fn, user}; }
// Without includeMouseMove real moves still update the stored pointer position, but
// callInputCallbacks keeps them from fn. The scripted moves of deliverMouse ignore the flag.
void setCallbackMouse(MouseFn fn, bool includeMouseMove, void* user) {
  framework().mouse = {fn, user};
  framework().mouseMoveNotifications = includeMouseMove;
}
void setCallbackMsgProc(MsgProcFn fn, void* user) { framework().msgProc = {fn, user}; }
void setCallbackFrameRender(FrameRenderFn fn, void* user) { framework().frameRender = {fn, user}; }
void setCallbackFrameMove(FrameMoveFn fn, void* user) { framework().frameMove = {fn, user}; }

// Takes effect when applyCursorSettings next runs, in showWindow or toggleFullscreen.
void setCursorSettings(bool showInFullscreen, bool clipInFullscreen) {
  framework().showCursorInFullscreen = showInFullscreen;
  framework().clipCursorInFullscreen = clipInFullscreen;
}

}  // namespace arbolux
