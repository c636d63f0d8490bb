#pragma once
// What the program's boxes over the view (the failure box, the help) share:
// a modal dialog in the panel's style, with its fonts, a red title and white
// texts on the dark plate, and buttons in the panel's bold font. While shown
// it takes every mouse and key message.
#include <cstdint>
#include <string>

#include "ui/dialog.h"

namespace arbolux {

class ModalBox {
 public:
  void hide() { dialog_.setVisible(false); }
  bool visible() const { return dialog_.visible(); }
  void render(float elapsedSeconds) { dialog_.onRender(elapsedSeconds); }
  Dialog& dialog() { return dialog_; }

 protected:
  enum Font : uint32_t { kBoldFont = 1, kTitleFont = 2, kTextFont = 3 };
  static constexpr uint32_t kTitleRed = 0xFFFF0000;  // the panel's text colour
  static constexpr uint32_t kTextWhite = 0xFFFFFFFF;

  // Starts the dialog hidden, drawn by painter (the panel's; null: not drawn).
  void createDialog(DialogPainter* painter);
  // A static text in the colour and font, wrapped at its width when wrap.
  Control* addText(int id, const std::string& text, uint32_t colour, Font font, bool wrap);
  Control* addButton(int id, const std::string& text, uint32_t hotkey);

  Dialog dialog_;
};

}  // namespace arbolux
