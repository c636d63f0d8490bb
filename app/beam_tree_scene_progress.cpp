// The beam-tree scene while a load runs: its progress in the panel, "Cancel"
// in place of "Load Directory...", and frames of the background and the panel
// only (the fade-in of the scene and its clock wait for the tree).
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/load_progress_texts.h"
#include "app/texts.h"
#include "render/device.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

void setText(Dialog& panel, int id, const std::string& text) {
  if (Control* shown = panel.getControl(id, ControlKind::Static)) shown->setTextUtf8(text);
}

void showLoadButtons(Dialog& panel, bool loading) {
  if (Control* load = panel.getControl(kLoadDirectoryButton)) load->setVisible(!loading);
  if (Control* cancel = panel.getControl(kCancelButton)) cancel->setVisible(loading);
}

}  // namespace

void RevivavoDcene::showLoadProgress() {
  if (!controlPanel) return;
  LoadShown shown{loadPath_, load_.poll(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - loadBegan_)
                      .count()};
  const NodeInfoTexts texts = loadProgressTexts(shown);
  setText(*controlPanel, kHeaderText, texts.header);
  setText(*controlPanel, kBodyText, texts.body);
  const Control* cancel = controlPanel->getControl(kCancelButton);
  if (cancel && !cancel->visible()) layoutNavigation();  // the load's first frame
  showLoadButtons(*controlPanel, true);
}

void RevivavoDcene::showLoadEnded() {
  if (!controlPanel) return;
  showLoadButtons(*controlPanel, false);
  layoutNavigation();
  if (hasTree()) return;
  setText(*controlPanel, kHeaderText, texts::kNoTreeHeader);
  setText(*controlPanel, kBodyText, "");
}

void RevivavoDcene::renderLoadFrame(float elapsedSeconds) {
  if (device_ && sceneSurface_) device_->setRenderTarget(0, sceneSurface_);
  if (firstFrame_ || layoutSizeChanged()) layoutControls();
  clearBackground();
  if (targetMissing()) return;
  if (device_) device_->beginScene();
  if (controlPanel) controlPanel->onRender(elapsedSeconds);
  if (device_) device_->endScene();
}

}  // namespace arbolux
