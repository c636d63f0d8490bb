// The control panel of the beam-tree scene: its fonts and eight controls, and
// their layout relative to the size of the view.
#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "platform/window/framework.h"
#include "ui/dialog.h"

namespace arbolux {
namespace {

enum : uint32_t { KEY_C = 0x43, KEY_F = 0x46, KEY_L = 0x4C, KEY_X = 0x58, KEY_2 = 0x32 };
constexpr uint32_t kTextRed = 0xFFFF0000;
const char* const kFace = "Comic Sans MS";

void styleStatic(Control* text, uint32_t font) {
  if (!text) return;
  text->setTextColor(kTextRed);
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

void RevivavoDcene::createControls() {
  if (!controlPanel) return;
  Dialog& panel = *controlPanel;
  panel.setFont(1, kFace, 18, 700);
  panel.setFont(2, kFace, 30, 700);
  panel.setFont(3, kFace, 24, 700);
  panel.addButton(kLoadDirectoryButton, texts::kLoadDirectoryButton, 0, 0, 120, 35, KEY_L);
  panel.addButton(kTwoDViewButton, texts::kTwoDViewButton, 30, 430, 120, 35, KEY_2);
  panel.addButton(kExitButton, texts::kExitButton, 30, 430, 120, 35, KEY_X);
  styleStatic(panel.addStatic(kHeaderText, texts::kNoTreeHeader, 20, 20, 620, 300), 2);
  styleStatic(panel.addStatic(kBodyText, "", 20, 55, 620, 300), 3);
  panel.addCheckBox(kOrthoBox, texts::kOrthoBox, 170, 450, 60, 24, false, KEY_C);
  // The letter-C key already belongs to "Ortho", added first; Fog takes F.
  panel.addCheckBox(kFogBox, texts::kFogBox, 170, 450, 60, 24, false, KEY_F);
  // In the place of "Load Directory..." while a load runs.
  Control* cancel = panel.addButton(kCancelButton, texts::kCancelButton, 0, 0, 120, 35, VK_ESCAPE);
  cancel->setVisible(false);
  Control* details = panel.addStatic(kDetailsText, "", 20, 165, 620, 300);
  details->setTextLimit(4096);  // paths can be long
  styleStatic(details, 1);
  createNavigationControls();
  createLargestControls();
  createKindControls();
  createSearchControls();
  createActionControls();
  panel.setVisible(true);
  failureBox_.create(panel.painter(), [this] { dismissLoadFailure(); });
  help_.create(panel.painter());
}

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
  laidOutWidth = size.width;
  laidOutHeight = size.height;
  failureBox_.layout(size.width, size.height);
  if (!controlPanel) return;
  const float u = static_cast<float>(size.width) * 0.01f;
  const float v = static_cast<float>(size.height) * 0.01f;
  auto px = [](float value) { return static_cast<int>(value); };
  Dialog& panel = *controlPanel;
  for (int id : {kLoadDirectoryButton, kCancelButton})  // one place: one of them is shown
    placeButton(panel.getControl(id), px(2 * u), px(88 * v), px(18 * u), px(10 * v));
  placeButton(panel.getControl(kTwoDViewButton), px(22 * u), px(88 * v), px(18 * u), px(10 * v));
  placeButton(panel.getControl(kExitButton), px(80 * u), px(88 * v), px(18 * u), px(10 * v));
  if (Control* ortho = panel.getControl(kOrthoBox)) ortho->setLocation(px(45 * u), px(89 * v));
  if (Control* fog = panel.getControl(kFogBox)) fog->setLocation(px(45 * u), px(93 * v));
  layoutNavigation();
  layoutLargest();
  layoutKinds();
  layoutSearch();
  layoutActions();
}

}  // namespace arbolux
