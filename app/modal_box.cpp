/*
 * Sets up the dialog, fonts and controls that the derived boxes share. createDialog() registers
 * the fonts under the indices that addText() and addButton() then assign to their controls.
 */
#include "app/modal_box.h"

namespace arbolux {

namespace {
const char* const kFace = "Comic Sans MS";
}

void ModalBox::createDialog(DialogPainter* painter) {
  dialog_.init(painter);
  dialog_.setFont(kBoldFont, kFace, 18, 700);
  dialog_.setFont(kTitleFont, kFace, 30, 700);
  dialog_.setFont(kTextFont, kFace, 18, 400);
  dialog_.setVisible(false);
}

Control* ModalBox::addText(int id, const std::string& text, uint32_t colour, Font font,
                           bool wrap) {
  // Position and size stay zero until the derived box's layout() sets them.
  Control* control = dialog_.addStatic(id, text, 0, 0, 0, 0);
  control->setTextColor(colour);
  // Without DT_WORDBREAK, lines end only at newlines in the text.
  control->element(0).textFormat = wrap ? DT_WORDBREAK : DT_LEFT | DT_TOP;
  control->element(0).fontIndex = font;
  return control;
}

Control* ModalBox::addButton(int id, const std::string& text, uint32_t hotkey) {
  Control* button = dialog_.addButton(id, text, 0, 0, 0, 0, hotkey);
  button->element(0).fontIndex = kBoldFont;
  button->element(1).fontIndex = kBoldFont;
  return button;
}

}  // namespace arbolux
