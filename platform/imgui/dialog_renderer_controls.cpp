/*
 * Turns a dialog's state into ImGui draw-list shapes and text, without using ImGui widgets.
 * paintDialog() places each control at the dialog's origin plus its own offset and hands it to the
 * painter of its kind; the painters share one text routine that applies the DT_ alignment bits.
 * Drawing order is stacking order: the modal plate comes first, then the controls, then the
 * tooltip. Nothing here changes the dialog, so hover and pressed looks are worked out anew on each
 * call.
 */
#include "platform/imgui/dialog_renderer_controls.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace arbolux {

namespace {

ImU32 fromArgb(uint32_t argb) {
  // ImGui packs its colours in another channel order, so the bytes are taken apart and repacked:
  // 0xFF204060 gives red 0x20, green 0x40, blue 0x60 and alpha 0xFF.
  return IM_COL32((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

struct Box {
  float x0, y0, x1, y1;
};

struct TextStyle {
  ImFont* font;
  uint32_t format;
  ImU32 colour;
  bool shadow;
  bool clip;
};

float fontSize(ImFont* font) { return font ? font->FontSize : ImGui::GetFontSize(); }

ImVec2 measure(ImFont* font, const std::string& text, float wrap) {
  // A null font stands for ImGui's current font, both here and in fontSize().
  if (!font) font = ImGui::GetFont();
  return font->CalcTextSizeA(fontSize(font), FLT_MAX, wrap, text.data(),
                             text.data() + text.size());
}

// Places text inside box by the alignment bits of the format.
void drawText(ImDrawList& list, const Box& box, const std::string& text, const TextStyle& style) {
  if (text.empty()) return;
  // A wrap width of 0 tells ImGui not to wrap, so a wrapped text in an empty box gets at least 1.
  float wrap = (style.format & DT_WORDBREAK) ? std::max(box.x1 - box.x0, 1.0f) : 0.0f;
  const ImVec2 size = measure(style.font, text, wrap);
  // Narrows the wrap width to the widest measured line. The lines still break where they did when
  // measured, and the extra pixel absorbs rounding. The block is aligned as a whole; its lines
  // stay flush left within it.
  if (wrap > 0.0f && (style.format & (DT_CENTER | DT_RIGHT))) wrap = size.x + 1.0f;
  float x = box.x0, y = box.y0;
  // With a box from 100 to 200 and a text 40 wide, x becomes 130. Centring wins when both bits are
  // set, and a text wider than the box sticks out equally on both sides.
  if (style.format & DT_CENTER) x = (box.x0 + box.x1 - size.x) * 0.5f;
  else if (style.format & DT_RIGHT) x = box.x1 - size.x;
  if (style.format & DT_VCENTER) y = (box.y0 + box.y1 - size.y) * 0.5f;
  else if (style.format & DT_BOTTOM) y = box.y1 - size.y;
  const ImVec4 clip(box.x0, box.y0, box.x1, box.y1);
  const ImVec4* fineClip = style.clip ? &clip : nullptr;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const float pixels = fontSize(style.font);
  if (style.shadow)
    list.AddText(style.font, pixels, ImVec2(std::floor(x) + 1, std::floor(y) + 1),
                 IM_COL32(0, 0, 0, 160), begin, end, wrap, fineClip);
  list.AddText(style.font, pixels, ImVec2(std::floor(x), std::floor(y)), style.colour, begin,
               end, wrap, fineClip);
}

// Plate colours: resting, under the mouse, held down.
ImU32 plateColour(bool hot, bool down) {
  if (down) return IM_COL32(170, 170, 170, 220);
  if (hot) return IM_COL32(120, 120, 120, 190);
  return IM_COL32(64, 64, 64, 150);
}

const Element& firstElement(const Control& control) {
  static const Element none;
  return control.elements().empty() ? none : control.elements()[0];
}

void paintButton(ImDrawList& list, const Control& c, Box box, bool hot, const FontForIndex& fontFor) {
  // A pressed button looks held only while the pointer is on it; dragging off shows it released.
  const bool down = c.pressed() && hot;
  // Moves the whole button, label included, one pixel down and right.
  if (down) box = {box.x0 + 1, box.y0 + 1, box.x1 + 1, box.y1 + 1};
  // A button 20 high gets corners of 6; from about 27 high the limit of 8 applies.
  const float rounding = std::min(8.0f, (box.y1 - box.y0) * 0.3f);
  // Keyboard focus lights the plate just as the pointer does.
  list.AddRectFilled(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), plateColour(hot || c.hasFocus(), down),
                     rounding);
  list.AddRect(ImVec2(box.x0, box.y0), ImVec2(box.x1, box.y1), IM_COL32(255, 255, 255, 90),
               rounding);
  const Element& e = firstElement(c);
  drawText(list, box, c.textUtf8(),
           TextStyle{fontFor(e.fontIndex), e.textFormat, fromArgb(c.textColor()), true, true});
}

void paintCheckBox(ImDrawList& list, const Control& c, Box box, bool hot,
                   const FontForIndex& fontFor) {
  // The box is a square as high as the control, inset by 2 on each side: at height 16 the plate
  // measures 12 x 12.
  const float side = box.y1 - box.y0;
  const ImVec2 a(box.x0 + 2, box.y0 + 2), b(box.x0 + side - 2, box.y1 - 2);
  list.AddRectFilled(a, b, plateColour(hot, c.pressed() && hot), 3.0f);
  list.AddRect(a, b, IM_COL32(255, 255, 255, 120), 3.0f);
  if (c.checked()) {
    const float w = b.x - a.x, h = b.y - a.y;
    // The tick's three points are fractions of the plate, so it scales with the control: left,
    // bottom, then upper right.
    const ImVec2 tick[] = {ImVec2(a.x + w * 0.2f, a.y + h * 0.55f),
                           ImVec2(a.x + w * 0.42f, a.y + h * 0.76f),
                           ImVec2(a.x + w * 0.8f, a.y + h * 0.26f)};
    // The stroke is 2.4 thick for a control 20 high and does not get thinner than 2 for small
    // ones.
    list.AddPolyline(tick, 3, IM_COL32(255, 255, 255, 255), ImDrawFlags_None,
                     std::max(2.0f, side * 0.12f));
  }
  const Element& e = firstElement(c);
  // The label may run past the control's width, so it is not clipped.
  drawText(list, Box{box.x0 + side + 4, box.y0, box.x1, box.y1}, c.textUtf8(),
           TextStyle{fontFor(e.fontIndex), e.textFormat, fromArgb(c.textColor()), true, false});
}

void paintStatic(ImDrawList& list, const Control& c, const Box& box, const FontForIndex& fontFor) {
  const Element& e = firstElement(c);
  drawText(list, box, c.textUtf8(),
           TextStyle{fontFor(e.fontIndex), e.textFormat, fromArgb(c.textColor()), false, true});
}

// A modal dialog's ground: the view dimmed, and a dark plate with the
// buttons' outline, opaque enough that its texts read over any view.
void paintPlate(ImDrawList& list, const Dialog& dialog) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // The dimming covers the whole display and not just the dialog, and must lie beneath the plate.
  list.AddRectFilled(ImVec2(0, 0), display, IM_COL32(0, 0, 0, 110));
  const ImVec2 a(static_cast<float>(dialog.x()), static_cast<float>(dialog.y()));
  const ImVec2 b(a.x + static_cast<float>(dialog.plateWidth()),
                 a.y + static_cast<float>(dialog.plateHeight()));
  list.AddRectFilled(a, b, IM_COL32(40, 40, 44, 240), 10.0f);
  list.AddRect(a, b, IM_COL32(255, 255, 255, 90), 10.0f, ImDrawFlags_None, 2.0f);
}

// The tooltip of the control under the pointer: white on a dark plate below
// and right of the pointer, kept inside the display.
void paintTooltip(ImDrawList& list, const Dialog& dialog, const Control& control, ImFont* font) {
  constexpr float kPad = 6.0f;
  const std::string& text = control.tooltip();
  const ImVec2 size = measure(font, text, 0.0f);
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float w = size.x + 2 * kPad, h = size.y + 2 * kPad;
  // The mouse position is relative to the dialog, so the dialog's origin is added to get display
  // coordinates.
  float x = static_cast<float>(dialog.x() + dialog.mouseX()) + 14.0f;
  float y = static_cast<float>(dialog.y() + dialog.mouseY()) + 20.0f;
  // On a display 800 wide a tooltip of 120 starts at 680 at most. The lower limit is applied last,
  // so a tooltip wider than the display keeps its beginning visible.
  x = std::max(0.0f, std::min(x, display.x - w));
  // Without room below, the tooltip flips above the pointer instead of sliding up under it.
  if (y + h > display.y) y = static_cast<float>(dialog.y() + dialog.mouseY()) - h - 4.0f;
  list.AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(30, 30, 34, 235), 4.0f);
  list.AddRect(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(255, 255, 255, 90), 4.0f);
  drawText(list, Box{x + kPad, y + kPad, x + w, y + h}, text,
           TextStyle{font, DT_LEFT | DT_TOP, IM_COL32(255, 255, 255, 255), false, false});
}

}  // namespace

void paintDialog(ImDrawList& list, const Dialog& dialog, const FontForIndex& fontFor) {
  if (dialog.modal()) paintPlate(list, dialog);
  // Controls are compared with this one by address, so at most one is drawn as hot; null means
  // none is.
  const Control* hot = dialog.controlAt(dialog.mouseX(), dialog.mouseY());
  const float ox = static_cast<float>(dialog.x()), oy = static_cast<float>(dialog.y());
  for (const auto& entry : dialog.controls()) {
    const Control& c = *entry;
    const Box box{ox + c.x(), oy + c.y(), ox + c.x() + c.width(), oy + c.y() + c.height()};
    // Hidden and empty controls are skipped before any painter sees their box.
    if (!c.visible() || c.width() <= 0 || c.height() <= 0) continue;
    switch (c.kind()) {
      case ControlKind::Button: paintButton(list, c, box, hot == &c, fontFor); break;
      case ControlKind::CheckBox: paintCheckBox(list, c, box, hot == &c, fontFor); break;
      case ControlKind::Static: paintStatic(list, c, box, fontFor); break;
    }
  }
  // Drawn after the loop so that no control covers it. It uses font index 0 whatever font its
  // control has.
  if (const Control* tip = dialog.tooltipControl()) paintTooltip(list, dialog, *tip, fontFor(0));
}

}  // namespace arbolux
