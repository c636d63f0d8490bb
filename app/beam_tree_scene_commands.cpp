// The commands of the control panel: load a directory or a scan file (and
// cancel the load), the two-dimensional view, exit, the orthographic
// projection and fog.
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/log.h"
#include "engine/camera.h"
#include "platform/imgui/folder_chooser.h"
#include "platform/window/shell.h"
#include "render/device.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

constexpr Color kFogColor = 0x00C6E2FF;  // the background colour
constexpr float kFogDensity = 0.015f;

}  // namespace

void RevivavoDcene::onGuiEvent(uint32_t /*event*/, int id, Control* control, void* /*user*/) {
  // A check box event without the control reads the panel's control.
  auto checked = [&] {
    Control* box = control ? control : (controlPanel ? controlPanel->getControl(id) : nullptr);
    return box && box->checked();
  };
  switch (id) {
    case kLoadDirectoryButton: loadDirectoryCommand(); break;
    case kTwoDViewButton: twoDView(); break;
    case kExitButton: requestClose(); break;
    case kOrthoBox: setOrtho(checked()); break;
    case kFogBox: setFog(checked()); break;
    case kCancelButton: cancelLoad(); break;
    case kColourByTypeBox: setColourByType(checked()); break;
    case kOpenFolderButton: openFolder(); break;
    case kCopyPathButton: copyPath(); break;
    default:
      if (!onNavigationEvent(id)) onLargestEvent(id);
      break;
  }
  // Keys and mouse go back to the view.
  if (controlPanel) controlPanel->clearFocus();
}

// The chooser shows the scan options of the loads (from the command line, or
// as it last left them) and hands back what it showed for a chosen path.
void RevivavoDcene::loadDirectoryCommand() {
  help_.hide();  // the chooser is innermost now
  FolderChooserOptions options{scanOptions.oneFileSystem, scanOptions.excludes};
  const std::optional<std::string> chosen =
      browseForFolder(texts::kChooserTitle, chooserStartFolder(), options);
  if (!chosen) return;
  scanOptions.oneFileSystem = options.oneFileSystem;
  scanOptions.excludes = std::move(options.excludes);
  openDirectory(*chosen);
}

void RevivavoDcene::openDirectory(const std::string& path) {
  log(texts::kLogLoadingDirectory + path);
  reset();
  init(application_);
  treeReplaced();  // none until the load succeeds
  startLoad(path);
}

void RevivavoDcene::twoDView() {
  view.targetLookAt = Vector4(0.0f, 0.0f, 0.0f, 1.0f);
  orthoSize = 25.0f;
  if (!perspective && camera_) {
    orthoProjection = matrixOrthoLH(orthoSize, orthoSize, camera_->nearPlane, camera_->farPlane);
    projection = orthoProjection;
  }
  view.targetPitch = 0.0f;
  view.targetYaw = -1.5707964f;
}

void RevivavoDcene::setOrtho(bool checked) {
  perspective = !checked;
  projection = checked ? orthoProjection : perspectiveProjection;
}

void RevivavoDcene::setFog(bool checked) {
  if (!device_) return;
  if (!checked) {
    device_->setRenderState(RenderState::FogEnable, 0);
    return;
  }
  device_->setRenderState(RenderState::FogEnable, 1);
  device_->setRenderState(RenderState::FogColor, kFogColor);
  device_->setRenderState(RenderState::FogTableMode, FOG_EXP2);
  device_->setRenderState(RenderState::FogDensity, floatBits(kFogDensity));
}

}  // namespace arbolux
