#pragma once
// Owns what dialogs share: the GUI context, font atlas and drawing; takes device
// events and window messages. Without a window (tests, exports) it draws nothing.
#include <memory>

#include "ui/dialog.h"
#include "ui/message.h"

namespace arbolux {

class Device;

class DialogResourceManager final : public DialogPainter {
 public:
  DialogResourceManager();
  ~DialogResourceManager() override;
  int onCreateDevice(Device* device);
  int onResetDevice();
  void onLostDevice();
  void onDestroyDevice();
  bool msgProc(const Message& message);

  void registerDialog(Dialog* dialog) override;
  void renderDialog(Dialog& dialog, float elapsedSeconds) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace arbolux
