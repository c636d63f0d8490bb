// A failed load in the beam-tree scene: the failure box over the empty
// scene and its prompt, until OK.
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/log.h"
#include "ui/dialog.h"

namespace arbolux {

// What the scan made of the chosen folder before it failed (its node, the
// entries read) is dropped: the box stands over the empty scene.
void RevivavoDcene::failLoad(const LoadFailure& failure) {
  log(texts::kLogLoadFailed);
  if (treeRoot) {
    reset();
    if (application_) init(application_);
  }
  showLoadFailure(failure);
}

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
