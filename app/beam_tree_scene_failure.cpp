// A failed load in the beam-tree scene: the failure box over the empty
// scene and its prompt, until OK.
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "ui/dialog.h"

namespace arbolux {

void RevivavoDcene::showLoadFailure(const LoadFailure& failure) {
  loadFailure_ = failure;
  if (controlPanel) {
    if (Control* header = controlPanel->getControl(kHeaderText, ControlKind::Static))
      header->setTextUtf8(texts::kNoTreeHeader);
    if (Control* body = controlPanel->getControl(kBodyText, ControlKind::Static))
      body->setTextUtf8("");
    controlPanel->clearFocus();
  }
  const SurfaceDesc size = layoutSize();
  failureBox_.show(failure, size.width, size.height);
}

void RevivavoDcene::dismissLoadFailure() {
  loadFailure_.reset();
  failureBox_.hide();
}

bool RevivavoDcene::msgProc(const Message& message) { return failureBox_.msgProc(message); }

}  // namespace arbolux
