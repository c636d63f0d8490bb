/*
 * Draws dialogs through one ImGui renderer into whatever render target the device has. Registered
 * dialogs matter only at device creation, when their fonts are gathered before the device objects
 * are made. After that renderDialog() does the work for each dialog it is handed: it sizes and
 * binds the target, opens an ImGui frame, paints and closes the frame.
 */
#include "platform/imgui/dialog_resource_manager.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>

#include "platform/gl/gl_resources.h"
#include "platform/imgui/dialog_renderer.h"
#include "platform/imgui/dialog_renderer_controls.h"
#include "render/device.h"

namespace arbolux {

struct DialogResourceManager::Impl {
  DialogRenderer renderer;
  std::vector<Dialog*> dialogs;
  Device* device = nullptr;  // handed over at creation, forgotten when destroyed

  void requireDialogFonts() {
    for (Dialog* dialog : dialogs) renderer.requireFonts(dialog->fonts());
  }
};

DialogResourceManager::DialogResourceManager() : impl_(std::make_unique<Impl>()) {
  // The first manager's renderer becomes the shared one that textWidth() and browseForFolder()
  // look up; a later manager leaves it in place.
  if (!DialogRenderer::shared()) DialogRenderer::setShared(&impl_->renderer);
}

DialogResourceManager::~DialogResourceManager() = default;

int DialogResourceManager::onCreateDevice(Device* device) {
  impl_->device = device;
  // Fonts set before the device existed go into the atlas before it is built.
  impl_->requireDialogFonts();
  impl_->renderer.createDeviceObjects();
  return 0;
}

int DialogResourceManager::onResetDevice() { return 0; }

void DialogResourceManager::onLostDevice() {}

void DialogResourceManager::onDestroyDevice() {
  impl_->renderer.destroyDeviceObjects();
  impl_->device = nullptr;
}

bool DialogResourceManager::msgProc(const Message&) { return false; }

// Keeps a borrowed pointer, once however often it is registered. Each onCreateDevice() reads it
// again, so the dialog has to be alive then.
void DialogResourceManager::registerDialog(Dialog* dialog) {
  if (std::find(impl_->dialogs.begin(), impl_->dialogs.end(), dialog) == impl_->dialogs.end())
    impl_->dialogs.push_back(dialog);
}

namespace {

void targetSize(Device* device, int* width, int* height) {
  *width = *height = 0;
  if (!device) return;
  const Viewport viewport = device->getViewport();
  *width = viewport.width;
  *height = viewport.height;
  // The target's size stands in when either side is not positive: a 0 x 600 viewport on a 1024 x
  // 768 target gives 1024 x 768.
  if (*width > 0 && *height > 0) return;
  if (auto target = device->getRenderTarget(0)) {
    *width = target->width();
    *height = target->height();
  }
}

// Draws go to the device's render target even when the device has not bound it yet.
void bindTarget(Device* device) {
  if (!device) return;
  const auto target = device->getRenderTarget(0);
  if (const auto* surface = dynamic_cast<const GlSurface*>(target.get()))
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer());
}

}  // namespace

void DialogResourceManager::renderDialog(Dialog& dialog, float elapsedSeconds) {
  DialogRenderer& renderer = impl_->renderer;
  if (!renderer.ready()) return;
  Device* device = impl_->device;
  if (device) device->flush();
  int width = 0, height = 0;
  targetSize(device, &width, &height);
  if (width <= 0 || height <= 0) return;
  // Comes before beginFrame(), because ImGui locks its font atlas while a frame is open.
  renderer.requireFonts(dialog.fonts());
  bindTarget(device);
  renderer.beginFrame(width, height, elapsedSeconds);
  const auto& fonts = dialog.fonts();
  paintDialog(*ImGui::GetForegroundDrawList(), dialog, [&](uint32_t index) {
    // An index past the end takes the first font: with two fonts, index 5 draws in fonts[0]. This
    // needs a list that is not empty.
    return renderer.font(index < fonts.size() ? fonts[index] : fonts.front());
  });
  renderer.endFrame();
}

}  // namespace arbolux
