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
  if (hasTree()) {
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
    if (Control* details = controlPanel->getControl(kDetailsText, ControlKind::Static))
      details->setTextUtf8("");
    controlPanel->clearFocus();
  }
  const SurfaceDesc size = layoutSize();
  failureBox_.show(failure, size.width, size.height);
}

void RevivavoDcene::dismissLoadFailure() {
  loadFailure_.reset();
  failureBox_.hide();
}

// The failure box first; Escape closes the innermost of what is open; the
// help, while shown, takes the rest; then the search field.
bool RevivavoDcene::msgProc(const Message& message) {
  if (failureBox_.msgProc(message)) return true;
  if (message.type == Message::Type::KeyDown && message.virtualKey == VK_ESCAPE &&
      escapeInnermost())
    return true;
  if (help_.msgProc(message)) return true;
  return actionMessage(message) || searchMessage(message);
}

}  // namespace arbolux
