// "Colour by type": the check box (key T) and the legend below it, a row a
// kind of file in the kind's colour with its share of the shown root's
// bytes, rounded so that the shares add up to 100.0 %.
#include <algorithm>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/readable_size.h"
#include "beamtree/beam_materials.h"
#include "tree/file_kind.h"
#include "tree/file_kind.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

enum : uint32_t { KEY_T = 0x54 };
constexpr int kLegendRow = 17;

// The kind's colour a little darker, so that its text reads on the sky.
uint32_t legendColourOf(const ColorValue& c) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::clamp(v * 0.8f, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::string legendLine(size_t kind, const std::vector<int>& shares) {
  const std::string share = kind < shares.size() ? tenthsPercentText(shares[kind]) : "-";
  return std::string(fileKindName(static_cast<FileKind>(kind))) + "  " + share;
}

}  // namespace

void RevivavoDcene::createKindControls() {
  Dialog& panel = *controlPanel;
  Control* box =
      panel.addCheckBox(kColourByTypeBox, texts::kColourByTypeBox, 0, 0, 150, 24, false, KEY_T);
  box->setTextColor(kNoteColour);
  box->setTooltip("Key: T");
  for (size_t kind = 0; kind < kFileKinds; ++kind) {
    Control* row = panel.addStatic(kLegendFirst + static_cast<int>(kind), "", 0, 0, 0, 0);
    row->setTextColor(legendColourOf(fileKindMaterial(static_cast<FileKind>(kind)).diffuse));
    row->setVisible(false);
  }
}

// At the left, above the search line (76 % of the height).
void RevivavoDcene::layoutKinds() {
  if (!controlPanel) return;
  const SurfaceDesc size = layoutSize();
  const int x = static_cast<int>(static_cast<float>(size.width) * 0.01f * 2);
  const int bottom = static_cast<int>(static_cast<float>(size.height) * 0.01f * 76);
  const int top = bottom - 4 - static_cast<int>(kFileKinds) * kLegendRow - 28;
  Dialog& panel = *controlPanel;
  if (Control* box = panel.getControl(kColourByTypeBox)) box->setLocation(x, top);
  for (size_t kind = 0; kind < kFileKinds; ++kind) {
    if (Control* row = panel.getControl(kLegendFirst + static_cast<int>(kind))) {
      row->setLocation(x + 4, top + 28 + static_cast<int>(kind) * kLegendRow);
      row->setSize(320, kLegendRow);
    }
  }
}

// The shares are made when the legend is first shown for a root.
void RevivavoDcene::showLegend() {
  const FileTree::Index root = shownRoot();
  const bool shown = root != FileTree::kNone;
  if (colourByType_ && shown && kindShares_.empty()) {
    const std::array<int64_t, kFileKinds> bytes = bytesByKind(files(), root);
    kindShares_ = sharesInTenths(std::vector<int64_t>(bytes.begin(), bytes.end()));
  }
  if (!controlPanel) return;
  for (size_t kind = 0; kind < kFileKinds; ++kind) {
    if (Control* row = controlPanel->getControl(kLegendFirst + static_cast<int>(kind))) {
      row->setVisible(colourByType_ && shown);
      row->setTextUtf8(legendLine(kind, kindShares_));
    }
  }
}

void RevivavoDcene::setColourByType(bool on) {
  if (controlPanel)
    if (Control* box = controlPanel->getControl(kColourByTypeBox)) box->setChecked(on);
  if (on == colourByType_) return;
  colourByType_ = on;
  recolourBeams();
  showLegend();
}

std::string RevivavoDcene::legendText() const {
  if (!colourByType_ || !hasTree()) return {};
  std::string text = std::string(texts::kColourByTypeBox) + ":\n";
  for (size_t kind = 0; kind < kFileKinds; ++kind) text += "  " + legendLine(kind, kindShares_) + "\n";
  return text;
}

}  // namespace arbolux
