#pragma once
// The help over the view (F1 or ?): every key and drag of the viewer and
// what it does, in a modal box in the panel's style, like the failure box.
// F1, ?, Return or its Close button close it; so does Escape, which the
// scene hands out (app/escape_order.h).
#include <string>

#include "app/modal_box.h"

namespace arbolux {

class HelpOverlay : public ModalBox {
 public:
  enum ControlId : int { kTitle = 0, kKeys, kActions, kClose };

  // Makes the controls; painter: the panel's (null: nothing is drawn).
  void create(DialogPainter* painter);
  // Shows the help, centred in a view of the size.
  void show(int viewWidth, int viewHeight);
  void layout(int viewWidth, int viewHeight);
  // While visible, takes every mouse and key message.
  bool msgProc(const Message& message);
  // Every line of the help as shown, a key and what it does, tab between them.
  std::string texts();
};

// Whether the message is one that opens or closes the help: F1, or ? typed.
bool isHelpKey(const Message& message);

}  // namespace arbolux
