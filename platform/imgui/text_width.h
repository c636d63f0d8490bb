#pragma once
// How wide a line of text is drawn in a dialog font, for laying controls out
// to fit their captions.
#include <string>

#include "ui/dialog.h"

namespace arbolux {

// Pixels of the line in font, as the dialogs draw it; without a running GUI
// renderer an estimate from the font's height.
int textWidth(const FontSpec& font, const std::string& utf8);

}  // namespace arbolux
