// The control panel of the beam-tree scene: its fonts and seven controls, and
// their layout relative to the size of the view.
#include "app/revivavod_cene.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

// These ids tie the two steps together: createControls registers each control under its id, and
// layoutControls finds it again by that id.
enum : int { kLoad = 0, kTwoD = 1, kExit = 2, kHeader = 3, kBody = 4, kOrtho = 5, kFog = 6 };
enum : uint32_t { KEY_C = 0x43, KEY_F = 0x46, KEY_L = 0x4C, KEY_X = 0x58, KEY_2 = 0x32 };
constexpr uint32_t kTextRed = 0xFFFF0000;
const char* const kFace = "Comic Sans MS";

void styleStatic(Control* text, uint32_t font) {
  if (!text) return;
  text->setTextColor(kTextRed);
  // Replaces the whole format, so the text wraps at the control's width and other format bits are
  // dropped.
  text->element(0).textFormat = DT_WORDBREAK;
  text->element(0).fontIndex = font;
}

// Location, then size, then the font of the text and fill elements.
void placeButton(Control* button, int x, int y, int w, int h) {
  if (!button) return;
  button->setLocation(x, y);
  button->setSize(w, h);
  button->element(0).fontIndex = 1;
  button->element(1).fontIndex = 1;
}

}  // namespace

// The buttons and check boxes get provisional places here, which layoutControls replaces. The two
// static texts keep theirs, since the layout does not touch them.
void RevivavoDcene::createControls() {
  if (!controlPanel) return;
  Dialog& panel = *controlPanel;
  panel.setFont(1, kFace, 18, 700);
  panel.setFont(2, kFace, 30, 700);
  panel.setFont(3, kFace, 24, 700);
  panel.addButton(kLoad, "Load Directory...", 0, 0, 120, 35, KEY_L);
  panel.addButton(kTwoD, "2D View", 30, 430, 120, 35, KEY_2);
  panel.addButton(kExit, "Exit...", 30, 430, 120, 35, KEY_X);
  styleStatic(panel.addStatic(kHeader, "Load a directory to display", 20, 20, 620, 300), 2);
  styleStatic(panel.addStatic(kBody, "", 20, 55, 620, 300), 3);
  panel.addCheckBox(kOrtho, "Ortho", 170, 450, 60, 24, false, KEY_C);
  // The letter-C key already belongs to "Ortho", added first; Fog takes F.
  panel.addCheckBox(kFog, "Fog", 170, 450, 60, 24, false, KEY_F);
  panel.setVisible(true);
}

// With a window the back buffer counts, otherwise the application's own size. With neither, the
// result is a default SurfaceDesc.
SurfaceDesc RevivavoDcene::layoutSize() const {
  if (hasWindow()) return backBufferSize();
  SurfaceDesc size;
  if (application_) {
    size.width = application_->getWidth();
    size.height = application_->getHeight();
  }
  return size;
}

bool RevivavoDcene::layoutSizeChanged() const {
  const SurfaceDesc size = layoutSize();
  return size.width != laidOutWidth || size.height != laidOutHeight;
}

void RevivavoDcene::layoutControls() {
  const SurfaceDesc size = layoutSize();
  // Noted before the test for a panel, so layoutSizeChanged turns false even when there is nothing
  // to place.
  laidOutWidth = size.width;
  laidOutHeight = size.height;
  if (!controlPanel) return;
  // One unit is a hundredth of the view. At 1000 by 800, u is 10 and v is 8, so the Load button
  // lies at (20, 704) and measures 180 by 80.
  const float u = static_cast<float>(size.width) * 0.01f;
  const float v = static_cast<float>(size.height) * 0.01f;
  auto px = [](float value) { return static_cast<int>(value); };
  placeButton(controlPanel->getControl(kLoad), px(2 * u), px(88 * v), px(18 * u), px(10 * v));
  placeButton(controlPanel->getControl(kTwoD), px(22 * u), px(88 * v), px(18 * u), px(10 * v));
  placeButton(controlPanel->getControl(kExit), px(80 * u), px(88 * v), px(18 * u), px(10 * v));
  // The check boxes only move; they keep the size given at creation.
  if (Control* ortho = controlPanel->getControl(kOrtho)) ortho->setLocation(px(45 * u), px(89 * v));
  if (Control* fog = controlPanel->getControl(kFog)) fog->setLocation(px(45 * u), px(93 * v));
}

}  // namespace arbolux
