#pragma once
// The box that shows a failed load inside the window: a modal dialog in the
// panel's style (its fonts, its buttons), on a dark plate that keeps it
// legible over any view, titled as the failure box always was, with the
// path, the system's reason, advice that fits the cause, and an OK button.
// It is drawn by the panel's painter, so it shows wherever the panel does,
// also where the system cannot draw message boxes.
#include <functional>
#include <string>

#include "app/modal_box.h"
#include "tree/scanner.h"
#include "ui/load_failure.h"

namespace arbolux {

class LoadFailureBox : public ModalBox {
 public:
  enum ControlId : int { kTitle = 0, kHeading, kPath, kReason, kAdvice, kOk };

  // Makes the controls; painter: the panel's (null: nothing is drawn).
  // onOk runs when OK is pressed (or Return or Escape).
  void create(DialogPainter* painter, std::function<void()> onOk);
  // Shows the failure, centred in a view of the size.
  void show(const LoadFailure& failure, int viewWidth, int viewHeight);
  void layout(int viewWidth, int viewHeight);
  // While visible, takes every mouse and key message.
  bool msgProc(const Message& message);
  // The texts shown, one line each, controls escaped (the snapshot prints them).
  std::string texts() const;

 private:
  std::function<void()> onOk_;
};

// The same texts as one message, for standard error: the heading, a blank
// line, the path and the reason, a blank line, the advice; controls in the
// path and the reason escaped (base/escape.h).
std::string loadFailureMessage(const LoadFailure& failure);

// The failure of a load of path that failed as why says.
LoadFailure loadFailureOf(const std::string& path, const ScanFailure& why);

}  // namespace arbolux
