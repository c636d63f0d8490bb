#pragma once
// Paints the controls of a dialog into an ImGui draw list.
#include <cstdint>
#include <functional>

#include "ui/dialog.h"

struct ImDrawList;
struct ImFont;

namespace arbolux {

using FontForIndex = std::function<ImFont*(uint32_t fontIndex)>;

// Buttons as rounded translucent grey plates with centred text, check boxes
// as a box with a tick beside the label, static texts in their colour
// (wrapped inside the control's width for DT_WORDBREAK); a modal dialog on
// a dark plate over the dimmed view; the tooltip of the control the pointer
// rests on.
void paintDialog(ImDrawList& list, const Dialog& dialog, const FontForIndex& fontFor);

}  // namespace arbolux
