/*
 * Shows a failed load in a modal box and gives the same texts as one message. create() makes the
 * controls once, with path, reason and advice empty; each show() fills those three, lays the box
 * out for the view and makes it visible. OK and Escape both end in the callback given to create(),
 * and no method here hides the box itself.
 */
#include "app/load_failure_box.h"

#include <algorithm>

#include "app/texts.h"
#include "base/escape.h"
#include "base/utf8.h"

namespace arbolux {

namespace {

// A path longer than a control holds keeps its start and its end.
std::string shownPath(const std::string& path) {
  // Length is counted in decoded characters, not bytes, so the cut cannot fall inside a UTF-8
  // sequence.
  std::u32string text = decodeUtf8(path);
  if (text.size() <= Control::kMaxText) return path;
  // One place is set aside for the ellipsis. If the limit were 256, 127 characters would be kept
  // at each end, 255 in all.
  const size_t keep = (Control::kMaxText - 1) / 2;
  text = text.substr(0, keep) + U"\u2026" + text.substr(text.size() - keep);
  return encodeUtf8(text);
}

}  // namespace

void LoadFailureBox::create(DialogPainter* painter, std::function<void()> onOk) {
  onOk_ = std::move(onOk);
  createDialog(painter);
  addText(kTitle, texts::kLoadFailedCaption, kTitleRed, kTitleFont, true);
  addText(kHeading, texts::kLoadFailedHeading, kTextWhite, kBoldFont, true);
  addText(kPath, "", kTextWhite, kTextFont, true);
  addText(kReason, "", kTextWhite, kBoldFont, true);
  addText(kAdvice, "", kTextWhite, kTextFont, true);
  addButton(kOk, "OK", VK_RETURN);
  dialog_.setCallback(
      [this](uint32_t, int id, Control*, void*) {
        // Calling an empty std::function throws, so a box made without a callback ignores OK.
        if (id == kOk && onOk_) onOk_();
      },
      nullptr);
}

void LoadFailureBox::show(const LoadFailure& failure, int viewWidth, int viewHeight) {
  auto set = [this](int id, const std::string& text) {
    if (Control* control = dialog_.getControl(id)) control->setTextUtf8(text);
  };
  set(kPath, shownPath(failure.path));
  set(kReason, loadFailureReason(failure));
  set(kAdvice, loadFailureAdvice(failure));
  layout(viewWidth, viewHeight);
  dialog_.clearFocus();
  dialog_.setVisible(true);
}

// Centred; 640 x 300 where the view allows. The texts stand one under
// another, the advice takes what is left above OK (at least one line).
void LoadFailureBox::layout(int viewWidth, int viewHeight) {
  constexpr int kAboveAdvice = 160, kBelowAdvice = 60, kLine = 26;
  const int w = std::clamp(viewWidth - 40, 200, 640);
  // The lower bound is 160 + 26 + 60 = 246, which leaves the advice one line. A view 600 high
  // gives 300, one of 320 gives 280, and one of 200 gives 246, with the box's top at -23.
  const int h = std::max(kAboveAdvice + kLine + kBelowAdvice, std::min(300, viewHeight - 40));
  dialog_.setLocation((viewWidth - w) / 2, (viewHeight - h) / 2);
  dialog_.setModal(w, h);
  struct Place {
    int id, y, height;
  };
  const Place places[] = {
      {kTitle, 12, 38},
      {kHeading, 54, kLine},
      {kPath, 82, 2 * kLine - 6},
      {kReason, 130, kLine},
      {kAdvice, kAboveAdvice, h - kAboveAdvice - kBelowAdvice},
  };
  for (const Place& p : places) {
    if (Control* control = dialog_.getControl(p.id)) {
      control->setLocation(20, p.y);
      control->setSize(w - 40, p.height);
    }
  }
  if (Control* ok = dialog_.getControl(kOk)) {
    ok->setLocation((w - 120) / 2, h - 52);
    ok->setSize(120, 40);
  }
}

bool LoadFailureBox::msgProc(const Message& message) {
  if (!dialog_.visible()) return false;
  // The OK button's hotkey is Return, so Escape is handled here, ahead of the dialog.
  if (message.type == Message::Type::KeyDown && message.virtualKey == VK_ESCAPE) {
    if (onOk_) onOk_();
    return true;
  }
  return dialog_.msgProc(message);
}

std::string LoadFailureBox::texts() const {
  std::string lines;
  // The list of ids fixes the order of the lines, whatever order the dialog holds its controls in,
  // and leaves out the OK button.
  for (int id : {kTitle, kHeading, kPath, kReason, kAdvice}) {
    for (const auto& control : dialog_.controls())
      if (control->id() == id) lines += escapeControls(control->textUtf8()) + "\n";
  }
  return lines;
}

std::string loadFailureMessage(const LoadFailure& failure) {
  return std::string(texts::kLoadFailedHeading) + "\n\n" + escapeControls(failure.path) + "\n" +
         escapeControls(loadFailureReason(failure)) + "\n\n" + loadFailureAdvice(failure) + "\n";
}

LoadFailure loadFailureOf(const std::string& path, const ScanFailure& why) {
  // The values are matched by position, so their order has to follow LoadFailure's.
  return {path, why.error, why.listingBroken, why.reason, why.scanFile};
}

}  // namespace arbolux
