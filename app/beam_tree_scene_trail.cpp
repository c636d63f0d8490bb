// The panel's part in going into folders: Back, Rescan, the trail of folders
// from the loaded one down to the one shown (each a button that shows its
// folder), and the tooltips that name every control's hotkey.
#include <algorithm>

#include "app/beam_tree_scene.h"
#include "app/beam_tree_scene_panel.h"
#include "app/texts.h"
#include "base/utf8.h"
#include "platform/imgui/text_width.h"
#include "tree/node_details.h"
#include "ui/dialog.h"

namespace arbolux {

namespace {

constexpr uint32_t kButtonFont = 1;
constexpr uint32_t kShownColour = 0xFFFFE066;  // the trail's last folder: the one shown
constexpr uint32_t kTrailColour = 0xFFFFFFFF;
constexpr int kCaptionPadding = 24;
constexpr int kGap = 6;
const char* const kSkipped = "... ";  // before the first folder after a gap in the trail

void placeOrHide(Control* control, bool shown, int x, int y, int w, int h) {
  if (!control) return;
  control->setLocation(x, y);
  control->setSize(shown ? w : 0, shown ? h : 0);
  control->element(0).fontIndex = kButtonFont;
  control->element(1).fontIndex = kButtonFont;
}

// Of the trail's captions: the first after the root that is shown, so that
// the root and the deepest folders fit into width and the slots.
size_t firstShownAfterRoot(const std::vector<int>& widths, const std::vector<int>& skippedWidths,
                           int width) {
  const size_t n = widths.size();
  for (size_t first = 1; first < n; ++first) {
    int total = widths[0] + (first > 1 ? skippedWidths[first] : widths[first]);
    for (size_t i = first + 1; i < n; ++i) total += widths[i];
    if (n - first + 1 <= static_cast<size_t>(kTrailSlots) && total <= width) return first;
  }
  return n > 1 ? n - 1 : 1;
}

}  // namespace

void RevivavoDcene::createNavigationControls() {
  Dialog& panel = *controlPanel;
  panel.addButton(kBackButton, texts::kBackButton, 0, 0, 0, 0, VK_BACK);
  panel.addButton(kRescanButton, texts::kRescanButton, 0, 0, 0, 0, VK_F5);
  for (int i = 0; i < kTrailSlots; ++i) panel.addButton(kTrailFirst + i, "", 0, 0, 0, 0);
  const std::pair<int, const char*> keys[] = {
      {kLoadDirectoryButton, "L"}, {kTwoDViewButton, "2"}, {kExitButton, "X"},
      {kOrthoBox, "C"},           {kFogBox, "F"},         {kBackButton, "Backspace"},
      {kRescanButton, "F5"},
  };
  for (const auto& [id, key] : keys)
    if (Control* control = panel.getControl(id)) control->setTooltip(std::string("Key: ") + key);
}

// Rescan beside the panel's buttons; Back and the trail in a row above them.
void RevivavoDcene::layoutNavigation() {
  const SurfaceDesc size = layoutSize();
  if (help_.visible()) help_.layout(size.width, size.height);
  trailShown_.clear();
  if (!controlPanel) return;
  Dialog& panel = *controlPanel;
  const float u = static_cast<float>(size.width) * 0.01f;
  const float v = static_cast<float>(size.height) * 0.01f;
  auto px = [](float value) { return static_cast<int>(value); };
  // Not while a load runs, nor after a cancelled one: the scene is as before a load.
  const bool rescan = !loadRunning() && (tree_ || (!loadSource_.empty() && !loadCancelled_));
  placeOrHide(panel.getControl(kRescanButton), rescan, px(58 * u),
              px(88 * v), px(18 * u), px(10 * v));
  const bool back = tree_ && navigation_.canGoBack();
  const int y = px(81 * v), h = px(5 * v);
  int x = px(2 * u);
  placeOrHide(panel.getControl(kBackButton), back, x, y, px(8 * u), h);
  if (back) x += px(8 * u) + kGap;

  const std::vector<FileTree::Index> folders = navigation_.trail();
  const FontSpec& font = panel.fonts()[std::min<size_t>(kButtonFont, panel.fonts().size() - 1)];
  std::vector<std::string> captions;
  std::vector<int> widths, skippedWidths;
  for (const FileTree::Index folder : folders) {
    captions.push_back(displayUtf8(files().name(folder)));
    widths.push_back(textWidth(font, captions.back()) + kCaptionPadding + kGap);
    skippedWidths.push_back(textWidth(font, kSkipped + captions.back()) + kCaptionPadding + kGap);
  }
  const size_t first = firstShownAfterRoot(widths, skippedWidths, px(98 * u) - x);
  for (size_t i = 0; i < folders.size(); ++i)
    if (i == 0 || i >= first) trailShown_.push_back(folders[i]);
  for (int slot = 0; slot < kTrailSlots; ++slot) {
    Control* button = panel.getControl(kTrailFirst + slot);
    if (!button) continue;
    const bool used = static_cast<size_t>(slot) < trailShown_.size();
    const size_t at = slot == 0 ? 0 : first + static_cast<size_t>(slot) - 1;
    const bool skipped = slot == 1 && first > 1;
    button->setTextUtf8(used ? (skipped ? kSkipped : "") + captions[at] : "");
    button->setTextColor(used && at + 1 == folders.size() ? kShownColour : kTrailColour);
    button->setTooltip(used ? "Show " + displayUtf8(fullPathOf(folders[at])) : "");
    const int w = used ? (skipped ? skippedWidths[at] : widths[at]) - kGap : 0;
    placeOrHide(button, used, x, y, w, h);
    if (used) x += w + kGap;
  }
}

bool RevivavoDcene::onNavigationEvent(int id) {
  if (id == kBackButton) {
    goBack();
  } else if (id == kRescanButton) {
    rescan();
  } else if (id >= kTrailFirst && id < kTrailFirst + kTrailSlots) {
    const size_t slot = static_cast<size_t>(id - kTrailFirst);
    if (slot < trailShown_.size()) enterFolder(trailShown_[slot]);
  } else {
    return false;
  }
  return true;
}

}  // namespace arbolux
